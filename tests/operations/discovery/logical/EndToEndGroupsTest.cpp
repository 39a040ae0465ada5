// One controller with a RAID 1, a RAID 10, a triple mirror and a RAID 50
// logical drive, an active spare, an external controller and two ports:
// a re-enumeration from the root builds the groups and every association,
// in both directions where they are held on both sides.
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace DiscoveryTest;
using Units = std::vector<unsigned>;

Units sorted(Units numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

class EndToEndGroups : public ::testing::Test, public ControllerFixture {
protected:
    // The three tables are reached through free functions and outlive the fixture. They are
    // emptied here so that levels and ports set by this test do not reach the tests that run after
    // it.
    ~EndToEndGroups() override
    {
        logicalDriveLevels().clear();
        portsToHandOver().clear();
        drivePorts().clear();
    }
    // Drive numbers are compared as text, and an empty pointer means that no logical drive carries
    // the number.
    Common::shared_ptr<Core::Device> logicalDriveNumbered(const std::string& number) const
    {
        for (const auto& drive : machine.all(LogicalDriveType))
            if (drive->getValueFor("ATTR_NAME_DRIVE_NUMBER") == number)
                return drive;
        return Common::shared_ptr<Core::Device>();
    }
    // Gives one inner list per group, in child order. Only the drives inside a group are sorted,
    // so the expectations still check the order of the groups themselves.
    std::vector<Units> groupMembers(const std::string& logicalDrive, const char* type) const
    {
        std::vector<Units> members;
        for (const auto& group : DiscoveryMachine::children(logicalDriveNumbered(logicalDrive), type))
            members.push_back(sorted(associated(group, "ASSOCIATION_DATA_DRIVE")));
        return members;
    }
    Common::shared_ptr<Core::Device> drive(unsigned number) const
    {
        // The cast is to a reference, so a device listed under this type that is not a
        // PhysicalDrive throws std::bad_cast rather than being passed over.
        for (const auto& device : machine.all(PhysicalDriveType))
            if (dynamic_cast<Schema::PhysicalDrive&>(*device).physicalDriveNumber() == number)
                return device;
        return Common::shared_ptr<Core::Device>();
    }
};

TEST_F(EndToEndGroups, GroupsAndAssociationsOfAWholeController)
{
    // Held in a named local so that it lasts for the whole test. The count of 4 equals the number
    // of logical drives put into the profile below.
    ControllerState state(std::map<std::string, std::string>{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "4"}});
    Sim::BmicControllerProfile profile;
    profile.splitMirrorSupport = true;
    profile.drivesPresent = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // One table, indexed by physical drive number, serves all four logical drives. For the RAID 1
    // and RAID 10 an entry is the partner's drive number; for the triple mirror and the RAID 50 it
    // is the number of the set the drive belongs to.
    std::vector<uint16_t> entries(20, 0);
    Sim::BmicLogicalDriveProfile raid1 = logicalDrive(0, {0, 1}, {16});
    entries[0] = 1;
    entries[1] = 0;
    raid1.activeSpares = {16};
    raid1.spareToReplace = {{16, 1}};
    raid1.failedDrives = {1};
    Sim::BmicLogicalDriveProfile raid10 = logicalDrive(1, {2, 3, 4, 5});
    entries[2] = 4;
    entries[3] = 5;
    entries[4] = 2;
    entries[5] = 3;
    Sim::BmicLogicalDriveProfile triple = logicalDrive(2, {6, 7, 8});
    entries[6] = entries[7] = entries[8] = 0;
    Sim::BmicLogicalDriveProfile raid50 = logicalDrive(3, {9, 10, 11, 12, 13, 14});
    entries[9] = entries[10] = entries[11] = 0;
    entries[12] = entries[13] = entries[14] = 1;
    // This has to come after the last entry is filled in and before the profiles are copied into
    // the controller profile, because both steps copy by value and later changes would be lost.
    for (Sim::BmicLogicalDriveProfile* d : {&raid1, &raid10, &triple, &raid50})
        d->pairEntries = entries;
    profile.logicalDrives = {raid1, raid10, triple, raid50};
    logicalDriveLevels() = {{0, "ATTR_VALUE_RAID_1"}, {1, "ATTR_VALUE_RAID_10"}, {2, "ATTR_VALUE_RAID_1ZDQ"},
                            {3, "ATTR_VALUE_RAID_50"}};
    // The number 40 recurs in the device status and in the first address byte of the attached disk
    // below; keep the three the same.
    profile.moreReportEntries = {Sim::BmicControllerProfile::externalControllerEntry(40, 1)};
    profile.physicalDevices[40] = Sim::BmicControllerProfile::physicalDeviceStatus();
    portsToHandOver() = {{0, "1I", 1}, {1, "2I", 2}};
    // Drive 17 gets a port although no logical drive uses it, which shows that port associations
    // do not depend on array membership.
    drivePorts() = {{0, "1I"}, {1, "1I"}, {16, "2I"}, {17, "2I"}};
    SimController& sim = controllerWith(profile);
    auto externalDisk = std::make_shared<Sim::SimDisk>();
    externalDisk->vpdPages[0x83] = {0x0C, 0x83, 0, 0};
    sim.model->attachLun(Sim::Address8{40, 0, 0, 1, 0, 0, 0, 0}, externalDisk);

    const Core::Device::ResultList results = machine.reenumerate();
    EXPECT_EQ(nullptr, firstFailure(results));

    EXPECT_EQ((std::vector<Units>{{0}, {1}}), groupMembers("0", "ATTR_VALUE_TYPE_MIRROR_GROUP"));
    // Entries 2 and 3 name drives 4 and 5, so walking the data in order puts 2 and 3 in the first
    // group and their partners in the second.
    EXPECT_EQ((std::vector<Units>{{2, 3}, {4, 5}}), groupMembers("1", "ATTR_VALUE_TYPE_MIRROR_GROUP"));
    // Each mirrored pair makes one parity group here: 2 with 4, and 3 with 5.
    EXPECT_EQ(2u, DiscoveryMachine::children(logicalDriveNumbered("1"), "ATTR_VALUE_TYPE_PARITY_GROUP").size());
    // The drives of a set are dealt out from the last group to the first: 6 goes to group 2, 7 to
    // group 1 and 8 to group 0.
    EXPECT_EQ((std::vector<Units>{{8}, {7}, {6}}), groupMembers("2", "ATTR_VALUE_TYPE_MIRROR_GROUP"));
    EXPECT_EQ(2u, DiscoveryMachine::children(logicalDriveNumbered("3"), "ATTR_VALUE_TYPE_PARITY_GROUP").size());
    EXPECT_TRUE(DiscoveryMachine::children(logicalDriveNumbered("3"), "ATTR_VALUE_TYPE_MIRROR_GROUP").empty());

    // The spare relation is held on both sides: the spare lists the drive it replaces, and that
    // drive lists the spare.
    EXPECT_EQ(Units{1}, associated(drive(16), "ASSOCIATION_ACTIVE_SPARE"));
    EXPECT_EQ(Units{16}, associated(drive(1), "ASSOCIATION_ACTIVE_SPARE"));
    // Drives 0 to 14 hold data and 16 is a spare, which leaves 15 and 17 to 19 of the twenty
    // present.
    EXPECT_EQ((Units{15, 17, 18, 19}), sorted(associated(controller(), "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE")));

    const auto ports = DiscoveryMachine::children(controller(), "ATTR_VALUE_TYPE_PORT");
    ASSERT_EQ(2u, ports.size());
    EXPECT_EQ((Units{0, 1}), sorted(associated(ports[0], "ASSOCIATION_PORT_DEVICE")));
    EXPECT_EQ((Units{16, 17}), sorted(associated(ports[1], "ASSOCIATION_PORT_DEVICE")));
    // The drive holds the port on its own side as well, and only once.
    EXPECT_EQ(1u, drive(17)->getAssociation("ASSOCIATION_PORT_DEVICE")->size());

    const auto externals = DiscoveryMachine::children(controller(), "ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER");
    ASSERT_EQ(1u, externals.size());
    EXPECT_EQ("1", externals[0]->getValueFor("ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX"));
}

} // namespace
