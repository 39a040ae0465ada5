// Enumeration, selection and details over simulated controllers, a host
// bus adapter and a controller that leaves.
#include "diaglib/SDLCalls.h"
#include "tests/diaglib/LibraryMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace DiagLibTest;
using KVXSDL_PRIVATE::SDLGlobals;

std::vector<std::string> listed(const std::string& deviceClass)
{
    Common::vector<std::string> ids = KVXSDL::SDLEnumerateDiagDevices(deviceClass);
    return std::vector<std::string>(ids.begin(), ids.end());
}

std::vector<std::string> selection()
{
    return std::vector<std::string>(SDLGlobals.m_selectedDevices.begin(), SDLGlobals.m_selectedDevices.end());
}

std::map<std::string, std::string> details()
{
    Common::map<std::string, std::string> found = KVXSDL::SDLGetDeviceDetails();
    std::map<std::string, std::string> copied;
    for (const auto& entry : found)
        copied[entry.first] = entry.second;
    return copied;
}

class DeviceSelection : public LibraryMachine {
protected:
    // Two controllers, the library started; `ids` as first listed.
    void startTwo()
    {
        build({frameworkController("Stellix A1", "PSIM0A1000"), frameworkController("Stellix A2", "PSIM0A2000")});
        ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, nullptr));
        ids = listed("SDLClassAllDevices");
        ASSERT_EQ(2u, ids.size());
    }
    std::size_t requestsSent() const
    {
        return machine.frameworkControllers[0]->requests().size() + machine.frameworkControllers[1]->requests().size();
    }

    std::vector<std::string> ids;
};

TEST_F(DeviceSelection, BeforeTheStartEveryCallAnswersNothing)
{
    build({frameworkController("Stellix A1", "PSIM0A1000")});
    EXPECT_TRUE(listed("SDLClassAllDevices").empty());
    EXPECT_FALSE(KVXSDL::SDLSelectDiagDevice(""));
    EXPECT_FALSE(KVXSDL::SDLSelectAllDevices("SDLClassAllDevices"));
    KVXSDL::SDLUnselectAllDevices();
    EXPECT_TRUE(details().empty());
    EXPECT_FALSE(SDLGlobals.m_pRoot);
    EXPECT_TRUE(machine.frameworkControllers[0]->requests().empty());
}

TEST_F(DeviceSelection, ClassesTheCallsAccept)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    const struct {
        const char* deviceClass;
        bool listed;
        bool selectsAll;
    } cases[] = {
        {"SDLClassKWTReport", true, true},   {"SDLClassSSDReport", true, true},
        {"SDLClassAllDevices", true, true},  {"SDLClassHasConsole", true, false},
        {"sdlclassalldevices", false, false}, {"", false, false},
        {"SDLClassAllDevices ", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        const std::size_t before = requestsSent();
        EXPECT_EQ(c.listed ? ids : std::vector<std::string>(), listed(c.deviceClass));
        // A refused class re-enumerates nothing.
        if (!c.listed) {
            EXPECT_EQ(before, requestsSent());
        }
        ASSERT_TRUE(KVXSDL::SDLSelectDiagDevice(ids[0]));
        EXPECT_EQ(c.selectsAll, KVXSDL::SDLSelectAllDevices(c.deviceClass));
        // Emptied first, also when refused.
        EXPECT_EQ(c.selectsAll ? ids : std::vector<std::string>(), selection());
    }
}

TEST_F(DeviceSelection, AdaptersAreSelectedWithAllButNeverListed)
{
    addCsmiAdapter(sim.kernel());
    ASSERT_NO_FATAL_FAILURE(startTwo());
    plantCsmiAdapter();
    EXPECT_EQ(ids, listed("SDLClassAllDevices"));
    const Common::shared_ptr<Core::Device> adapter = findBelow(root(), "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA");
    ASSERT_TRUE(adapter);
    const std::string adapterId = adapter->getValueFor("ATTR_NAME_UNIQUE_ID");

    ASSERT_TRUE(KVXSDL::SDLSelectAllDevices("SDLClassKWTReport"));
    std::vector<std::string> all;
    for (auto child = root()->beginChild(); child != root()->endChild(); ++child)
        all.push_back((*child)->getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ(all, selection());
    EXPECT_EQ(3u, selection().size());
    EXPECT_EQ(1, std::count(all.begin(), all.end(), adapterId));
    // Several devices have no details.
    EXPECT_TRUE(details().empty());

    // An adapter alone has none either.
    ASSERT_TRUE(KVXSDL::SDLSelectDiagDevice(adapterId));
    EXPECT_EQ(std::vector<std::string>{adapterId}, selection());
    EXPECT_TRUE(details().empty());
}

TEST_F(DeviceSelection, OneControllersSlotAndLabel)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    const std::string second = findBelow(root(), "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2")
                                   ->getValueFor("ATTR_NAME_UNIQUE_ID");
    ASSERT_TRUE(KVXSDL::SDLSelectDiagDevice(second));
    EXPECT_EQ((std::map<std::string, std::string>{{"LABEL", "Embedded Stellix A2 Array Controller (Slot 0)"},
                                                  {"SLOT", "0"}}),
              details());
    KVXSDL::SDLUnselectAllDevices();
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(details().empty());
}

TEST_F(DeviceSelection, AnUnknownIdKeepsTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    ASSERT_TRUE(KVXSDL::SDLSelectDiagDevice(ids[1]));
    for (const char* unknown : {"AC:0", "", "MR"}) {
        EXPECT_FALSE(KVXSDL::SDLSelectDiagDevice(unknown)) << unknown;
        EXPECT_EQ(std::vector<std::string>{ids[1]}, selection());
    }
    // The root copy itself was recorded, under its own id.
    EXPECT_TRUE(KVXSDL::SDLSelectDiagDevice(root()->getValueFor("ATTR_NAME_UNIQUE_ID")));
    EXPECT_TRUE(details().empty());
}

TEST_F(DeviceSelection, ListingTwiceGivesTheSameIdsInOrder)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    EXPECT_EQ(ids, listed("SDLClassHasConsole"));
    EXPECT_EQ(ids, listed("SDLClassAllDevices"));
}

TEST_F(DeviceSelection, AControllerThatLeftStaysSelectable)
{
    ASSERT_NO_FATAL_FAILURE(startTwo());
    const std::string gone = findBelow(root(), "ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2")
                                 ->getValueFor("ATTR_NAME_UNIQUE_ID");
    // The second controller's node goes; the adapter lists are read again.
    sim->removePath("/dev/cciss/c1d0");
    ClearModRootCache();
    const std::vector<std::string> now = listed("SDLClassAllDevices");
    ASSERT_EQ(1u, now.size());
    EXPECT_NE(gone, now[0]);
    EXPECT_TRUE(KVXSDL::SDLSelectDiagDevice(gone));
    EXPECT_EQ(std::vector<std::string>{gone}, selection());
    EXPECT_EQ("0", details()["SLOT"]);
}

} // namespace
