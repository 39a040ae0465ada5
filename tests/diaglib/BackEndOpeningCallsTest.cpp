// The back end's opening calls of the library (start, list, select its own
// controller, details) over two simulated controllers the back end
// discovered, with the library installed as the program installs it.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "diaglib/FrameworkDiagnosticsLibrary.h"
#include "tests/RaidModel/Implementation/Qor/ScriptedDiagnosticsLibrary.h"
#include "tests/diaglib/LibraryMachine.h"
#include "tests/machines/BackEndDiscovery.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DiagLibTest;
using KVXSDL_PRIVATE::SDLGlobals;

class BackEndOpeningCalls : public LibraryMachine {
protected:
    void SetUp() override
    {
        LibraryMachine::SetUp();
        QorDiagnosticsLibrary::install(nullptr);
    }
    void TearDown() override
    {
        QorDiagnosticsLibrary::install(nullptr);
        system.reset();
        LibraryMachine::TearDown();
    }

    // The unique ids of the back end's framework controllers.
    std::vector<std::string> backEndControllers()
    {
        const Common::shared_ptr<Core::Device> found =
            MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
        std::vector<std::string> ids;
        if (!found)
            return ids;
        const Common::shared_ptr<Core::Device> root = system->getRootDevice();
        for (auto child = root->beginChild(); child != root->endChild(); ++child)
            if ((*child)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
                ids.push_back((*child)->getValueFor("ATTR_NAME_UNIQUE_ID"));
        return ids;
    }

    std::unique_ptr<QorSystem> system;
};

TEST_F(BackEndOpeningCalls, EachControllerIsListedSelectedAndDescribed)
{
    build({frameworkController("Stellix A1", "PSIM0A1000"), frameworkController("Stellix A2", "PSIM0A2000")});
    const std::vector<std::string> ids = backEndControllers();
    ASSERT_EQ(2u, ids.size());
    KVXSDL::installDiagnosticsLibrary();
    ASSERT_NE(nullptr, dynamic_cast<KVXSDL::FrameworkDiagnosticsLibrary*>(QorDiagnosticsLibrary::installed().get()));

    std::vector<std::string> labels;
    for (const std::string& id : ids) {
        int runs = 0;
        QorDiagnosticsLibrary::forControllerDevice(id, [&](QorDiagnosticsLibrary& library) {
            ++runs;
            Common::map<std::string, std::string> details = library.SDLGetDeviceDetails();
            labels.push_back(details["LABEL"]);
            EXPECT_EQ("0", details["SLOT"]);
            return true;
        });
        EXPECT_EQ(1, runs) << id;
        ASSERT_EQ(1u, SDLGlobals.m_selectedDevices.size());
        EXPECT_EQ(id, SDLGlobals.m_selectedDevices[0]);
    }
    EXPECT_EQ((std::vector<std::string>{"Embedded Stellix A1 Array Controller (Slot 0)",
                                        "Embedded Stellix A2 Array Controller (Slot 0)"}),
              labels);
    // The library limited discovery to its supported controllers and keeps
    // the controllers' answers.
    EXPECT_EQ("ATTR_VALUE_MASK_TYPE_ENABLED", Interface::SysMod::Discovery::AllowedControllerPolicy::maskType());
    EXPECT_TRUE(GetCommandCacheState());

    // An id the library does not list runs nothing and keeps the selection.
    int runs = 0;
    QorDiagnosticsLibrary::forControllerDevice("AC:none", [&](QorDiagnosticsLibrary&) { return ++runs != 0; });
    EXPECT_EQ(0, runs);
    EXPECT_EQ(ids[1], SDLGlobals.m_selectedDevices[0]);
}

TEST_F(BackEndOpeningCalls, AStandInInstalledFirstStays)
{
    auto standIn = std::make_shared<QorTest::ScriptedDiagnosticsLibrary>();
    QorDiagnosticsLibrary::install(standIn);
    KVXSDL::installDiagnosticsLibrary();
    EXPECT_EQ(standIn, QorDiagnosticsLibrary::installed());
    QorDiagnosticsLibrary::install(nullptr);
    KVXSDL::installDiagnosticsLibrary();
    EXPECT_NE(nullptr, dynamic_cast<KVXSDL::FrameworkDiagnosticsLibrary*>(QorDiagnosticsLibrary::installed().get()));
}

} // namespace
