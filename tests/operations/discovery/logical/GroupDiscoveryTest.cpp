/*
 * Checks how mirror groups and parity groups are built below a logical drive from its RAID level
 * and the pair entries the simulated controller answers with. A helper machine sets up one logical
 * drive, the test re-enumerates, and the resulting groups are read back as maps from group number
 * to drive list. Further passes on the same machine show that groups are kept while the
 * information is there and removed when it is not. The level comes from a shared table, which the
 * machine fills in build and clears when it is destroyed.
 */
#include "schema/logical/DriveGroup.h"
#include "schema/logical/MirrorGroup.h"
#include "schema/logical/ParityGroup.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

namespace {

using namespace DiscoveryTest;
using Drives = std::vector<unsigned short>;
using Groups = std::map<unsigned, Drives>;

const char* const MirrorGroupType = "ATTR_VALUE_TYPE_MIRROR_GROUP";
const char* const ParityGroupType = "ATTR_VALUE_TYPE_PARITY_GROUP";

// The drive list keeps the order the group holds it in, so a comparison with the result also
// checks that order. A device that is not a Group throws from the cast, and two groups with the
// same number would leave just the later one in the map.
template <class Group>
Groups groupsBelow(const Common::shared_ptr<Core::Device>& drive, const char* type, const char* numberName)
{
    Groups groups;
    for (const auto& device : DiscoveryMachine::children(drive, type)) {
        const auto& list = dynamic_cast<const Group&>(*device).groupList();
        groups[std::stoul(device->getValueFor(numberName))] = Drives(list.begin(), list.end());
    }
    return groups;
}

// One logical drive of the level on `data`, with pair entries by drive
// index, on a controller that supports split mirrors unless told not to.
class GroupMachine : public ControllerFixture {
public:
    // The level table outlives the machine, so a level left behind would reach the next case of a
    // loop or the next test.
    ~GroupMachine() { logicalDriveLevels().clear(); }

    SimController& build(const std::string& level, std::vector<uint16_t> data, std::vector<uint16_t> entries,
                         bool splitMirrors = true, unsigned short physicalUnits = 128)
    {
        Sim::BmicControllerProfile profile;
        profile.maxPhysicalUnits = physicalUnits;
        profile.splitMirrorSupport = splitMirrors;
        Sim::BmicLogicalDriveProfile drive = logicalDrive(0, std::move(data));
        drive.assignedDrives = 2;
        drive.pairEntries = std::move(entries);
        // Leaves at least one entry: an empty list becomes {0}, while longer lists are unchanged.
        drive.pairEntries.resize(std::max<size_t>(drive.pairEntries.size(), 1));
        profile.logicalDrives = {drive};
        // Key 0 is the number given to the logical drive above. The level has to be in place
        // before the caller re-enumerates.
        logicalDriveLevels()[0] = level;
        return controllerWith(profile);
    }
    // Throws std::out_of_range when no logical drive was discovered, so a failed pass ends the
    // test instead of giving an empty pointer.
    Common::shared_ptr<Core::Device> logicalDriveDevice() const { return machine.all(LogicalDriveType).at(0); }
    Groups mirrors() const
    {
        return groupsBelow<Schema::MirrorGroup>(logicalDriveDevice(), MirrorGroupType, "ATTR_NAME_MIRROR_GROUP_NUMBER");
    }
    Groups parities() const
    {
        return groupsBelow<Schema::ParityGroup>(logicalDriveDevice(), ParityGroupType, "ATTR_NAME_PARITY_GROUP_NUMBER");
    }
};

class GroupDiscovery : public ::testing::Test, public GroupMachine {};

// For two-way mirrors a drive's entry names its partner. The data drives are taken in order: one
// not placed yet goes to group 0 and its partner to group 1. In the odd count case drive 0 sends 1
// to group 1, drive 1 is then passed over, and drive 2 joins group 0 and sends 0 to group 1,
// giving {0, 2} and {1, 0}. For RAID 10 each such pair also becomes a parity group.
TEST_F(GroupDiscovery, GroupsFollowTheLevelAndTheMirrorDrivePairInfo)
{
    // An empty map in mirrors or parities means that no group may exist. That differs from {{0,
    // {}}, {1, {}}}, where the groups exist but list no drive.
    struct Case {
        const char* what;
        const char* level;
        std::vector<uint16_t> data;
        std::vector<uint16_t> entries;
        Groups mirrors;
        Groups parities;
    };
    // For triple mirrors an entry is a set number, and the drives of a set go to groups 2, 1 and 0
    // in turn. With entries 0, 1, 0, 1, 0, 1, set 0 is drives 0, 2, 4 and set 1 is 1, 3, 5, so
    // group 2 gets {0, 1}, group 1 {2, 3} and group 0 {4, 5}. Sets that do not hold exactly three
    // drives, or whose numbers leave a gap, give no groups at all. For RAID 50 and 60 the low 8
    // bits are the parity group number, so 0x0100 means group 0.
    const Case cases[] = {
        {"RAID 5", "ATTR_VALUE_RAID_5", {0, 1, 2}, {1, 0, 0}, {}, {}},
        {"no level", "", {0, 1}, {1, 0}, {}, {}},
        {"RAID 1", "ATTR_VALUE_RAID_1", {4, 9}, {0, 0, 0, 0, 9, 0, 0, 0, 0, 4}, {{0, {4}}, {1, {9}}}, {}},
        {"odd count", "ATTR_VALUE_RAID_1", {0, 1, 2}, {1, 0, 0}, {{0, {0, 2}}, {1, {1, 0}}}, {}},
        {"partner outside", "ATTR_VALUE_RAID_1", {0}, {40}, {{0, {0}}, {1, {40}}}, {}},
        {"empty map", "ATTR_VALUE_RAID_1", {}, {}, {{0, {}}, {1, {}}}, {}},
        {"RAID 10", "ATTR_VALUE_RAID_10", {0, 1, 2, 3}, {2, 3, 0, 1}, {{0, {0, 1}}, {1, {2, 3}}},
         {{0, {0, 2}}, {1, {1, 3}}}},
        {"RAID 10 pair", "ATTR_VALUE_RAID_10", {0, 5}, {5, 0, 0, 0, 0, 0}, {{0, {0}}, {1, {5}}}, {{0, {0, 5}}}},
        {"RAID 10 inconsistent", "ATTR_VALUE_RAID_10", {0, 1, 2}, {2, 0, 0}, {{0, {0, 1}}, {1, {2, 0}}},
         {{0, {0, 2}}, {1, {1, 0}}}},
        {"triple", "ATTR_VALUE_RAID_1ZDQ", {3, 7, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{0, {9}}, {1, {7}}, {2, {3}}},
         {}},
        {"triple sets", "ATTR_VALUE_RAID_1ZDQ", {0, 1, 2, 3, 4, 5}, {0, 1, 0, 1, 0, 1},
         {{0, {4, 5}}, {1, {2, 3}}, {2, {0, 1}}}, {}},
        {"set 96", "ATTR_VALUE_RAID_1ZDQ", {0, 1, 2}, {0, 96, 0}, {}, {}},
        {"four drives", "ATTR_VALUE_RAID_1ZDQ", {0, 1, 2, 3}, {0, 0, 0, 1}, {}, {}},
        {"one set of six", "ATTR_VALUE_RAID_1ZDQ", {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {}, {}},
        {"set 1 missing", "ATTR_VALUE_RAID_1ZDQ", {0, 1, 2, 3, 4, 5}, {0, 0, 0, 2, 2, 2}, {}, {}},
        {"triple empty", "ATTR_VALUE_RAID_1ZDQ", {}, {}, {{0, {}}, {1, {}}, {2, {}}}, {}},
        {"triple RAID 10", "ATTR_VALUE_RAID_10ZDQ", {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1},
         {{0, {2, 5}}, {1, {1, 4}}, {2, {0, 3}}}, {{0, {0, 1, 2}}, {1, {3, 4, 5}}}},
        {"RAID 50", "ATTR_VALUE_RAID_50", {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1}, {},
         {{0, {0, 1, 2}}, {1, {3, 4, 5}}}},
        {"RAID 60 numbers", "ATTR_VALUE_RAID_60", {0, 1}, {5, 7}, {}, {{5, {0}}, {7, {1}}}},
        {"low 8 bits", "ATTR_VALUE_RAID_50", {0, 1}, {0x0100, 1}, {}, {{0, {0}}, {1, {1}}}},
        {"RAID 50 empty", "ATTR_VALUE_RAID_50", {}, {}, {}, {}},
    };
    // Each case gets its own machine, so groups of one case cannot be mistaken for those of the
    // next.
    for (const Case& c : cases) {
        GroupMachine fixture;
        fixture.build(c.level, c.data, c.entries);
        fixture.machine.reenumerate();
        EXPECT_EQ(c.mirrors, fixture.mirrors()) << c.what;
        EXPECT_EQ(c.parities, fixture.parities()) << c.what;
    }
}

// The groups must follow the latest answer: kept as the same objects while it is unchanged, gone
// when the pair information fails or split mirrors are not supported, and back once the
// information returns.
TEST_F(GroupDiscovery, WithoutSplitMirrorsOrPairInfoTheGroupsGoAtTheNextPass)
{
    SimController& sim = build("ATTR_VALUE_RAID_10", {0, 1, 2, 3}, {2, 3, 0, 1});
    machine.reenumerate();
    const auto before = DiscoveryMachine::children(logicalDriveDevice(), MirrorGroupType);
    ASSERT_EQ(2u, before.size());
    machine.reenumerate();
    const auto again = DiscoveryMachine::children(logicalDriveDevice(), MirrorGroupType);
    ASSERT_EQ(2u, again.size());
    EXPECT_EQ(before[0].get(), again[0].get());
    EXPECT_EQ(logicalDriveDevice()->getValueFor("ATTR_NAME_UNIQUE_ID") + ",MG:1",
              again[1]->getValueFor("ATTR_NAME_UNIQUE_ID"));

    // The fault stays in force until clearFaults, so the whole next pass goes without pair
    // information, and the groups of the pass before must not linger.
    sim.bmic->injectFaultFor(Sim::BmicOpcode::MirrorDrivePairInfo, Sim::checkCondition(5, 0x24, 0));
    machine.reenumerate();
    EXPECT_TRUE(mirrors().empty());
    EXPECT_TRUE(parities().empty());
    sim.bmic->clearFaults();
    machine.reenumerate();
    EXPECT_EQ(2u, mirrors().size());

    // The pair entries are those of the first build and the level table still says RAID 10, but
    // splitMirrorSupport is left at its default.
    Sim::BmicControllerProfile plain;
    plain.logicalDrives = {logicalDrive(0, {0, 1, 2, 3})};
    plain.logicalDrives[0].pairEntries = {2, 3, 0, 1};
    // Applied to the running simulator, so the groups restored by the last pass are still there
    // and this pass has to remove them.
    plain.applyTo(*sim.bmic);
    machine.reenumerate();
    EXPECT_TRUE(mirrors().empty());
    EXPECT_TRUE(parities().empty());
}

// A data drive whose pair entry lies beyond the answer makes no groups.
TEST_F(GroupDiscovery, AnEntryOutsideTheAnswerMakesNoGroups)
{
    struct Case {
        uint16_t highDrive;
        Groups parities;
    };
    // The entry of drive 300 is within the answer and puts it in group 1. That of drive 600 is
    // not, and then group 0 is not made either, although drive 1 has a readable entry.
    const Case cases[] = {{300, {{0, {1}}, {1, {300}}}}, {600, {}}};
    for (const Case& c : cases) {
        GroupMachine fixture;
        // The table needs an element at the index of the high drive itself, so drive 300 takes 301
        // entries.
        std::vector<uint16_t> entries(c.highDrive + 1u, 0);
        entries[c.highDrive] = 1;
        // The limit is raised because both drive numbers exceed the default of 128.
        fixture.build("ATTR_VALUE_RAID_50", {1, c.highDrive}, entries, true, 1024);
        fixture.machine.reenumerate();
        EXPECT_EQ(c.parities, fixture.parities()) << c.highDrive;
    }
}

TEST_F(GroupDiscovery, MirrorGroupsListTheirDataDrives)
{
    build("ATTR_VALUE_RAID_1", {0, 1, 2}, {1, 0, 0});
    machine.reenumerate();
    const auto groups = DiscoveryMachine::children(logicalDriveDevice(), MirrorGroupType);
    ASSERT_EQ(2u, groups.size());
    // Drive 0 is associated with both groups, because drive 2 names it as partner after it was
    // already placed in group 0.
    EXPECT_EQ((std::vector<unsigned>{0, 2}), associated(groups[0], "ASSOCIATION_DATA_DRIVE"));
    EXPECT_EQ((std::vector<unsigned>{0, 1}), associated(groups[1], "ASSOCIATION_DATA_DRIVE"));
    // The drives' own data-drive associations hold their array only.
    for (const auto& drive : machine.all(PhysicalDriveType))
        EXPECT_EQ((std::vector<std::string>{ArrayType}), memberTypes(drive, "ASSOCIATION_DATA_DRIVE"));
}

TEST_F(GroupDiscovery, ParityGroupsListTheirMemberDrivesOnlyOnTheirOwnSide)
{
    // Drive 3 is left out of the data to show that entries are looked up by drive number, not by
    // position. Drive 4 is the fourth data drive; entry 4 puts it in group 1, whereas the entry at
    // position 3 would put it in group 0.
    build("ATTR_VALUE_RAID_50", {0, 1, 2, 4, 5, 6}, {0, 0, 0, 0, 1, 1, 1});
    machine.reenumerate();
    const auto groups = DiscoveryMachine::children(logicalDriveDevice(), ParityGroupType);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), associated(groups[0], "ASSOCIATION_DATA_DRIVE"));
    EXPECT_EQ((std::vector<unsigned>{4, 5, 6}), associated(groups[1], "ASSOCIATION_DATA_DRIVE"));
    for (const auto& drive : machine.all(PhysicalDriveType))
        EXPECT_EQ((std::vector<std::string>{ArrayType}), memberTypes(drive, "ASSOCIATION_DATA_DRIVE"));
    // Another pass adds nothing.
    machine.reenumerate();
    EXPECT_EQ((std::vector<unsigned>{4, 5, 6}), associated(groups[1], "ASSOCIATION_DATA_DRIVE"));
}

TEST_F(GroupDiscovery, AGroupNamingNoDriveHasNoAssociation)
{
    // Partner 40 is not a discovered drive. Group 1 is still made and lists the number, but there
    // is no device to associate it with.
    build("ATTR_VALUE_RAID_1", {0}, {40});
    machine.reenumerate();
    const auto groups = DiscoveryMachine::children(logicalDriveDevice(), MirrorGroupType);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ((std::vector<unsigned>{0}), associated(groups[0], "ASSOCIATION_DATA_DRIVE"));
    EXPECT_FALSE(groups[1]->hasAssociation("ASSOCIATION_DATA_DRIVE"));
}

} // namespace
