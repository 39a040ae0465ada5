// The supported-controller list and the command cache as the library sets
// them, over simulated controllers whose request records show what was
// read from them.
#include "RaidModel/Implementation/Qor/system/framework/QorAllowedControllers.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SupportedControllers.h"
#include "tests/diaglib/AttributeDevice.h"
#include "tests/diaglib/LibraryMachine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace DiagLibTest;
using Interface::SysMod::Discovery::AllowedControllerPolicy;

constexpr uint8_t IdentifyController = 0x11;
// Neither controller was read.
const std::pair<std::size_t, std::size_t> NoReads(0, 0);

std::vector<std::string> supportedNames()
{
    return std::vector<std::string>(KVXCOMMON::supportedControllers(),
                                    KVXCOMMON::supportedControllers() + KVXCOMMON::supportedControllerCount());
}

TEST(SupportedControllers, EachAnIdentifiedModelOnce)
{
    using namespace Interface::SysMod::Discovery;
    std::set<std::string> identified;
    for (const StaticControllerRow* row = staticControllerMap(); row->subsystemVendor != 0; ++row)
        identified.insert(row->name);
    for (const ControllerIdEntry* entry = controllerIdEntries(); entry->firstId != nullptr; ++entry)
        identified.insert(entry->name);

    const std::vector<std::string> names = supportedNames();
    EXPECT_EQ(81u, names.size());
    EXPECT_EQ(names.size(), std::set<std::string>(names.begin(), names.end()).size());
    for (const std::string& name : names) {
        EXPECT_NE(PolicyText::GenericControllerName, name);
        EXPECT_EQ(1u, identified.count(name)) << name;
    }
    // The library's list never drops a controller the back end takes.
    for (std::size_t i = 0; i < allowedControllerNameCount(); ++i)
        EXPECT_EQ(1u, std::count(names.begin(), names.end(), allowedControllerNames()[i]))
            << allowedControllerNames()[i];
}

class DiscoverySettings : public LibraryMachine {
protected:
    // Two controllers listed by a started library, with the cache on.
    void startTwo()
    {
        build({frameworkController("Stellix A1", "PSIM0A1000"), frameworkController("Stellix A2", "PSIM0A2000")});
        ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, nullptr));
        ASSERT_EQ(2u, KVXSDL::SDLEnumerateDiagDevices("SDLClassAllDevices").size());
        first = findBelow(root(), "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
        second = findBelow(root(), "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2");
        ASSERT_TRUE(first && second);
    }

    // The identify reads each controller got from a re-read of both.
    std::pair<std::size_t, std::size_t> identifiesOfRereads()
    {
        const std::size_t before0 = sent(0, IdentifyController), before1 = sent(1, IdentifyController);
        first->Refresh();
        second->Refresh();
        return {sent(0, IdentifyController) - before0, sent(1, IdentifyController) - before1};
    }

    Common::shared_ptr<Core::Device> first, second;
};

TEST_F(DiscoverySettings, SupportedControllersReplaceTheAllowedListInOneRun)
{
    Common::CompoundList earlier(false);
    earlier.Add("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    AllowedControllerPolicy::setPolicy("ATTR_VALUE_MASK_TYPE_DISABLED", earlier);
    ASSERT_TRUE(KVXSDL::SDLInitialize(false, true, false, nullptr));
    for (int run = 0; run < 2; ++run) {
        KVXCOMMON::EnableSupportedControllers(root());
        EXPECT_EQ("ATTR_VALUE_MASK_TYPE_ENABLED", AllowedControllerPolicy::maskType());
        const Common::CompoundList& list = AllowedControllerPolicy::controllerMaskList();
        EXPECT_EQ(supportedNames(), std::vector<std::string>(list.begin(), list.end()));
    }
    // A device without the operation, or none, changes nothing.
    AllowedControllerPolicy::setPolicy("ATTR_VALUE_MASK_TYPE_DISABLED", earlier);
    KVXCOMMON::EnableSupportedControllers(Common::shared_ptr<Core::Device>());
    KVXCOMMON::EnableSupportedControllers(deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}}));
    EXPECT_EQ("ATTR_VALUE_MASK_TYPE_DISABLED", AllowedControllerPolicy::maskType());
    EXPECT_EQ(earlier, AllowedControllerPolicy::controllerMaskList());
}

TEST_F(DiscoverySettings, AControllerOutsideTheTableIsNotDiscovered)
{
    build({frameworkController("Stellix A1", "PSIM0A1000"), frameworkController("Trollan H1", "PSIM0H1000")});
    const struct {
        bool allControllers;
        std::vector<std::string> names;
    } cases[] = {
        {false, {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1"}},
        {true, {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1"}},
    };
    for (const auto& c : cases) {
        resetProcessState();
        ASSERT_TRUE(KVXSDL::SDLInitialize(false, c.allControllers, true, nullptr));
        std::vector<std::string> names;
        for (const std::string& id : KVXSDL::SDLEnumerateDiagDevices("SDLClassAllDevices"))
            names.push_back(findBelow(root(), "ATTR_NAME_UNIQUE_ID", id)->getValueFor("ATTR_NAME_CONTROLLER_NAME"));
        EXPECT_EQ(c.names, names) << c.allControllers;
    }
}

TEST_F(DiscoverySettings, StartingTheLibraryCachesTheControllersAnswers)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    EXPECT_EQ(NoReads, identifiesOfRereads());
    // Turning it on again keeps what it holds.
    KVXCOMMON::EnableCommandCache(root());
    EXPECT_EQ(NoReads, identifiesOfRereads());
    // The root's arguments on a controller are refused and change nothing.
    KVXCOMMON::EnableCommandCache(first);
    EXPECT_EQ(NoReads, identifiesOfRereads());
}

TEST_F(DiscoverySettings, ClearingOnTheRootLeavesTheCacheOnAndEmpty)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    for (bool cacheOn : {true, false}) {
        SCOPED_TRACE(cacheOn ? "cache on" : "cache off");
        if (!cacheOn)
            SetCommandCacheState(false);
        KVXCOMMON::ClearCommandCache(root());
        EXPECT_TRUE(GetCommandCacheState());
        EXPECT_TRUE(GetDefaultCacheFlag());
        const auto reads = identifiesOfRereads();
        EXPECT_GT(reads.first, 0u);
        EXPECT_GT(reads.second, 0u);
    }
}

TEST_F(DiscoverySettings, ClearingOnAControllerEmptiesItsAnswersOnly)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    KVXCOMMON::ClearCommandCache(first);
    const auto reads = identifiesOfRereads();
    EXPECT_GT(reads.first, 0u);
    EXPECT_EQ(0u, reads.second);
    // Its caching stays on: the next re-read is answered again.
    EXPECT_EQ(NoReads, identifiesOfRereads());
}

TEST_F(DiscoverySettings, ClearingOnAnAdapterOrADrivePerformsNothing)
{
    addCsmiAdapter(sim.kernel());
    ASSERT_NO_FATAL_FAILURE(startTwo());
    plantCsmiAdapter();
    KVXSDL::SDLEnumerateDiagDevices("SDLClassAllDevices");
    const Common::shared_ptr<Core::Device> adapter = findBelow(root(), "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA");
    const Common::shared_ptr<Core::Device> drive = findBelow(first, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    ASSERT_TRUE(adapter && drive);
    EXPECT_EQ(NoReads, identifiesOfRereads());
    for (const auto& device : {adapter, drive, Common::shared_ptr<Core::Device>()}) {
        KVXCOMMON::ClearCommandCache(device);
        EXPECT_TRUE(GetCommandCacheState());
        EXPECT_EQ(NoReads, identifiesOfRereads());
    }
}

} // namespace
