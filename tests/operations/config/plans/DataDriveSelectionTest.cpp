// The questions asked before an array's data drives change: the space a
// drive must give, which drives could join the array, and how far (in
// which steps) the array can shrink or grow, worked on attribute trees;
// then the availability of each of the five changes.
#include "common/text/Conversion.h"
#include "core/memo/DeviceSearchMemo.h"
#include "operations/config/plans/DataDriveSelection.h"
#include "operations/config/arrays/transformations/DataDriveTransformationFilters.h"
#include "operations/config/arrays/transformations/KRXRequirementFilter.h"
#include "tests/operations/config/DataDriveRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DataDriveRig;
using ConfigTest::UnassignedDrive;
using DevicePtr = Common::shared_ptr<Core::Device>;

// Given to drives that must differ in interface from the array's SAS data drives.
constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";

// Keeps the order of the list, so a comparison with the result checks the order of the drives as
// well as which ones are there.
std::vector<std::string> ids(const Core::DeviceList& drives)
{
    std::vector<std::string> found;
    for (const DevicePtr& drive : drives)
        found.push_back(drive->getValueFor("ATTR_NAME_UNIQUE_ID"));
    return found;
}

// A RAID level with its sizes: `useable` blocks over the array.
Attributes sized(unsigned long long useable, const char* groups = nullptr)
{
    // Without `groups` the parity group count is left out altogether, which is a different input
    // from a count of "0". The shrink cases use both.
    Attributes attributes{{"ATTR_NAME_USEABLE_BLOCKS", std::to_string(useable)}};
    if (groups != nullptr)
        attributes.push_back({"ATTR_NAME_PARITY_GROUP_COUNT", groups});
    return attributes;
}

// The range is half open: numbers(0, 4) gives 0, 1, 2, 3, and equal bounds give an empty list.
std::vector<unsigned> numbers(unsigned from, unsigned to)
{
    std::vector<unsigned> all;
    for (unsigned n = from; n < to; ++n)
        all.push_back(n);
    return all;
}

// A rig of `count` data drives, each offering `perDrive` usable blocks.
struct SizedRig : DataDriveRig {
    // The base class builds the drives and the array first, so `data` exists when the body sets
    // its size per drive. With a count of 6 the drives are PD-0 to PD-5.
    SizedRig(unsigned count, unsigned long long perDrive) : DataDriveRig(numbers(0, count))
    {
        set(*data, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", std::to_string(perDrive)}});
    }
};

} // namespace

// The flag chooses between two measures: true asks how far into each drive the logical drives
// reach, false asks for all the space the array can use on a drive.
TEST(DataDriveSelection, MinimumDriveSizeIsTheUsedEndOrTheUsableSize)
{
    DataDriveRig rig;
    // The 2048 reserved blocks come off the size per drive: 9,997,952 + 2048 = 10,000,000. They
    // have no part in the used end checked last.
    rig.set(*rig.data, {{"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "2048"}});
    EXPECT_EQ(Operations::minimumDriveSize(rig.array(), true), 0u) << "no logical drive";
    EXPECT_EQ(Operations::minimumDriveSize(rig.array(), false), 9997952u);
    // The last argument is the logical drive's offset. The highest offset decides, not the order
    // of creation or the size: the first ends at 100 + 5000, the last at 10 + 9000 = 9010, and
    // neither counts beside those at 9000.
    rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "5000"}}, 100);
    rig.volume(1, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "300"}}, 9000);
    rig.volume(2, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "700"}}, 9000);
    rig.volume(3, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "9000"}}, 10);
    // Two logical drives start at 9000 and end at 9300 and 9700. A search that kept the first of
    // equal offsets would give 9300.
    EXPECT_EQ(Operations::minimumDriveSize(rig.array(), true), 9700u) << "equal offsets: the later one decides";
}

// Each case changes one unassigned drive and asks both functions about it, so the compatible list
// and the unassigned list must agree on whether the drive qualifies.
TEST(DataDriveSelection, CompatibleAndUnassignedLists)
{
    struct Case {
        const char* what;
        Attributes drive; // given to PD-4, an unassigned SAS drive
        // Passed on as the last two arguments of both calls. The first lowers the space asked of a
        // drive to what the logical drives use, the second picks drives of the array's own
        // interface or of the others.
        bool usedSpaceOnly, sameInterface;
        bool listed;
    };
    // The size cases sit on the boundary of 10,000,000 usable blocks: 10,001,000 - 1000 just
    // reaches it, 10,000,999 - 1000 = 9,999,999 does not. In the last case 10 - 20 has to count as
    // no space; an unsigned difference that wrapped round would look like a huge drive and be
    // listed.
    const Case cases[] = {
        {"an OK drive of the array's kind", {}, false, true, true},
        {"another interface, same-interface list", {{"ATTR_NAME_INTERFACE", Sata}}, false, true, false},
        {"another interface, other-interface list", {{"ATTR_NAME_INTERFACE", Sata}}, true, false, true},
        {"the array's interface, other-interface list", {}, true, false, false},
        {"another recording mode", {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM"}}, false, true, false},
        {"predictive failure, spare rebuild off", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}}, false, true, true},
        {"being erased", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}, false, true, false},
        {"erase aborted", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_ABORTED"}}, false, true, false},
        {"not supported", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"}}, false, true, false},
        {"exactly the usable size", {{"ATTR_NAME_TOTAL_BLOCKS", "10001000"}, {"ATTR_NAME_RIS_BLOCKS", "1000"}}, false, true, true},
        {"one block short", {{"ATTR_NAME_TOTAL_BLOCKS", "10000999"}, {"ATTR_NAME_RIS_BLOCKS", "1000"}}, false, true, false},
        {"short of the size, only the used space asked", {{"ATTR_NAME_TOTAL_BLOCKS", "5000"}}, true, true, true},
        {"more reserved than total is no space", {{"ATTR_NAME_TOTAL_BLOCKS", "10"}, {"ATTR_NAME_RIS_BLOCKS", "20"}}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps PD-4 the one candidate and stops attributes carrying over
        // from the case before.
        DataDriveRig rig;
        // Gives the used-space question an answer well below the usable size, so a drive of 5000
        // blocks can pass the one and would fail the other.
        rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "4000"}});
        rig.pd(4, UnassignedDrive, c.drive);
        Core::DeviceList compatible;
        Operations::GetCompatibleDriveList(rig.array(), compatible, c.usedSpaceOnly, c.sameInterface);
        // The array's own four drives share its interface, so they head the same-interface list
        // and are absent from the other-interface list.
        const std::vector<std::string> members =
            c.sameInterface ? std::vector<std::string>{"PD-0", "PD-1", "PD-2", "PD-3"} : std::vector<std::string>{};
        std::vector<std::string> expected = members;
        if (c.listed)
            expected.push_back("PD-4");
        EXPECT_EQ(ids(compatible), expected) << "data drives of the array are listed whatever their type";
        Core::DeviceList unassigned;
        // The array's own drives do not count here, so the result is 1 or 0 for PD-4 alone, even
        // where the compatible list holds five drives.
        EXPECT_EQ(Operations::GetUnassignedDriveList(rig.array(), unassigned, c.usedSpaceOnly, c.sameInterface),
                  c.listed ? 1u : 0u);
    }

    // Predictive failure counts while predictive spare rebuild is on; the
    // unassigned list appends to what the caller holds.
    DataDriveRig rig;
    rig.unassigned({4, 5, 6});
    // The table lists a drive in this state while the rebuild setting is off. With the setting
    // turned on below, PD-7 has to drop out of both lists.
    rig.pd(7, UnassignedDrive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}});
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    Core::DeviceList held;
    // Neither a spare nor a data drive would be found by the search for unassigned drives, so
    // their presence afterwards shows that the caller's entries were kept.
    held.push_back(rig.pd(8, ConfigTest::SpareDrive));
    held.push_back(rig.pd(9, ConfigTest::DataDrive));
    // The return value is the number of drives added, 3, and not the length of the list, which is
    // now 5.
    EXPECT_EQ(Operations::GetUnassignedDriveList(rig.array(), held, false, true), 3u);
    EXPECT_EQ(ids(held), (std::vector<std::string>{"PD-8", "PD-9", "PD-4", "PD-5", "PD-6"}));
    Core::DeviceList compatible;
    // PD-10 is both in the list beforehand and a match for the search. If the list were not
    // emptied first, it would appear twice and the count would be 11.
    compatible.push_back(rig.pd(10, UnassignedDrive));
    Operations::GetCompatibleDriveList(rig.array(), compatible, false, true);
    // The ten are the array's PD-0 to PD-3, the unassigned PD-4, PD-5, PD-6 and PD-10, the spare
    // PD-8 and the data drive PD-9. PD-7 stays out for its predictive failure.
    EXPECT_EQ(ids(compatible).size(), 10u) << "emptied first; spares and other arrays' drives included";
}

namespace {

// One array and the shrink it allows. The array is made of `drives` drives with `perDrive` usable
// blocks each, and holds the logical drives of `volumes`, numbered from 0 in the order given.
struct ShrinkCase {
    const char* what;
    unsigned drives;
    unsigned long long perDrive;
    std::vector<std::pair<const char*, Attributes>> volumes;
    // Two ways to shrink are described: taking drives out of every parity group, and taking out
    // whole groups. Each has a flag, the smallest drive count it can reach and the step in drives.
    Operations::ShrinkParams expected;
    // Stands last with a default so that a case can leave it out. It is in bytes: "1048576" is
    // 2048 blocks of 512, hence a gap of at most 2047 blocks.
    const char* alignment = "512";
};

// Builds the array of one case, asks for its shrink parameters and compares them field by field,
// so a failure names the field as well as the case.
void expectShrink(const ShrinkCase& c)
{
    SCOPED_TRACE(c.what);
    SizedRig rig(c.drives, c.perDrive);
    rig.set(*rig.data, {{"ATTR_NAME_ALIGNMENT_SIZE", c.alignment}});
    unsigned short number = 0;
    for (const auto& volume : c.volumes)
        rig.volume(number++, volume.first, volume.second);
    // Filled in by the call with the present number of data drives. Starting from 0 means the
    // check below fails if the call leaves it alone.
    uint16_t count = 0;
    const Operations::ShrinkParams p = Operations::GetShrinkParams(rig.array(), count);
    EXPECT_EQ(count, c.drives);
    const Operations::ShrinkParams& e = c.expected;
    EXPECT_EQ(p.bDrivesPossible, e.bDrivesPossible);
    EXPECT_EQ(p.dwDrivesMinCount, e.dwDrivesMinCount);
    EXPECT_EQ(p.dwDrivesStep, e.dwDrivesStep);
    EXPECT_EQ(p.bGroupsPossible, e.bGroupsPossible);
    EXPECT_EQ(p.dwGroupsMinCount, e.dwGroupsMinCount);
    EXPECT_EQ(p.dwGroupsStep, e.dwGroupsStep);
    EXPECT_EQ(p.bHasParityGroups, e.bHasParityGroups);
}

} // namespace

// A smaller drive count is possible if the blocks the logical drives would need on it, parity and
// copies included, are no more than it offers. With several logical drives the steps must suit all
// of them: RAID 10 goes in twos and RAID 1ZDQ in threes, so together they go in sixes.
TEST(DataDriveSelection, ShrinkParameters)
{
    const char* R5 = "ATTR_VALUE_RAID_5";
    const char* R50 = "ATTR_VALUE_RAID_50";
    // In the full RAID 5 case even 5 drives need 5 x 750 = 3750 blocks and offer 5 x 600 = 3000,
    // so the minimum stays at the present 6. Twelve drives in 3 groups can go to 9, three groups
    // of three, or to 8, two groups of four. In the alignment cases, 3 drives need 2 x 3 x 1500 =
    // 9000 blocks and offer exactly 9000, so any gap at all rules them out; an alignment of 256
    // bytes is less than one block and must count as no gap.
    const ShrinkCase cases[] = {
        // 3000 blocks: 4 drives need 4 x 1000 of the 4 x 1000 offered, 3
        // drives 3 x 1500.
        {"6 drives, RAID 5: 5 and 4 fit, 3 does not", 6, 1000, {{R5, sized(3000)}}, {true, 4, 1, false, 3, 1, false}},
        {"6 drives, RAID 5, roomy: down to 3", 6, 100000, {{R5, sized(3000)}}, {true, 3, 1, false, 3, 1, false}},
        {"6 drives, RAID 5, full: nothing", 6, 600, {{R5, sized(3000)}}, {false, 6, 1, false, 3, 1, false}},
        {"12 drives, RAID 50 of 3 groups", 12, 100000, {{R50, sized(3000, "3")}}, {true, 9, 3, true, 8, 4, true}},
        {"8 drives, RAID 50 of 2 groups", 8, 100000, {{R50, sized(3000, "2")}}, {true, 6, 2, false, 8, 4, true}},
        // Groups of 4: 12 drives need 12 x ceil(6000 / 9), 8 drives 8 x 1000.
        {"16 drives, RAID 50 of 4 groups: 12 fits, 8 does not", 16, 800, {{R50, sized(6000, "4")}},
         {true, 12, 4, false, 12, 4, true}},
        // 12 drives: 12 x ceil(9000 / 9) + 3 x 1000; 18 drives: 18 x 750 + 3000.
        {"24 drives, RAID 50 of 6 groups and RAID 1ZDQ, 12 fits", 24, 1250,
         {{R50, sized(9000, "6")}, {"ATTR_VALUE_RAID_1ZDQ", sized(1000)}}, {true, 18, 6, false, 12, 12, true}},
        {"24 drives, RAID 50 of 6 groups and RAID 1ZDQ, 12 does not fit", 24, 1000,
         {{R50, sized(9000, "6")}, {"ATTR_VALUE_RAID_1ZDQ", sized(1000)}}, {true, 18, 6, false, 8, 12, true}},
        {"RAID 10 and RAID 1ZDQ: steps of 6 from 3", 12, 100000,
         {{"ATTR_VALUE_RAID_10", sized(1000)}, {"ATTR_VALUE_RAID_1ZDQ", sized(1000)}}, {true, 6, 6, false, 3, 6, false}},
        {"RAID 1E sets no limit", 4, 100000, {{"ATTR_VALUE_RAID_1E", sized(1000)}}, {true, 1, 1, false, 1, 1, false}},
        // Two logical drives, 1 MiB alignment: 2047 blocks a drive may be
        // lost to the second drive's start.
        {"the alignment gap counts", 4, 3000, {{R5, sized(3000)}, {R5, sized(3000)}}, {false, 4, 1, false, 3, 1, false},
         "1048576"},
        {"without the gap it fits", 4, 3000, {{R5, sized(3000)}, {R5, sized(3000)}}, {true, 3, 1, false, 3, 1, false}},
        {"an alignment below the block size wastes nothing", 4, 3000, {{R5, sized(3000)}, {R5, sized(3000)}},
         {true, 3, 1, false, 3, 1, false}, "256"},
        {"a RAID 50 without parity groups shrinks in no variant", 12, 100000, {{R50, sized(3000, "0")}},
         {false, 12, 1, false, 1, 1, true}},
        {"a RAID 50 without a group count shrinks in no variant", 12, 100000, {{R50, sized(3000)}},
         {false, 12, 1, false, 1, 1, true}},
    };
    for (const ShrinkCase& c : cases)
        expectShrink(c);
}

namespace {

// Holds a function instead of plain attributes, because a case may need logical drives, unassigned
// drives and controller limits together.
struct ExpandCase {
    const char* what;
    std::function<void(DataDriveRig&)> build;
    // The flags tell whether growth is possible, the step and maximum by how many drives. A
    // maximum may be above 0 while its flag is false, so the flag has to be read first.
    Operations::ExpansionParams expected;
};

} // namespace

TEST(DataDriveSelection, ExpansionParameters)
{
    // The cases below capture this by reference, so it must stay in scope until the last of them
    // has run.
    auto raid5 = [](DataDriveRig& rig) { rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_STRIPE_SIZE", "256"}}); };
    const ExpandCase cases[] = {
        {"no unassigned drive", [&](DataDriveRig& rig) { raid5(rig); }, {}},
        {"at the drive limit",
         [&](DataDriveRig& rig) {
             raid5(rig);
             rig.unassigned({4});
             // The array already has four drives, so a limit of 4 marks it full, and the steps are
             // reported as 0 although PD-4 would fit.
             rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "4"}});
         },
         {false, false, true, 0, 0, false, false, 0, 0, false}},
        {"no logical drive", [](DataDriveRig& rig) { rig.unassigned({4, 5}); },
         {false, false, false, 1, 0, false, false, 0, 1, false}},
        {"RAID 5 without a stripe limit", [&](DataDriveRig& rig) {
             raid5(rig);
             rig.unassigned({4, 5, 6, 7});
         },
         {true, false, false, 1, 4, false, false, 0, 1, false}},
        {"RAID 5, stripe limit 1536: 6 drives of 256",
         [&](DataDriveRig& rig) {
             raid5(rig);
             rig.unassigned({4, 5, 6, 7});
             // The smaller of the two limits rules, here 1536: 1536 / 256 = 6 drives in a stripe,
             // of which the array has 4, which leaves 2 of the four unassigned drives.
             rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "1536"}, {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "4096"}});
         },
         {true, false, false, 1, 2, false, false, 0, 1, false}},
        {"RAID 5, stripe limit 1000: none",
         [&](DataDriveRig& rig) {
             raid5(rig);
             rig.unassigned({4, 5, 6, 7});
             // Now the cache size is the smaller: 1000 / 256 gives 3 drives, fewer than the 4
             // present. Growth is refused as memory limited, while the maximum still shows the
             // four unassigned drives.
             rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "4096"}, {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000"}});
         },
         {false, true, false, 1, 4, false, false, 0, 1, false}},
        {"a drive below the array's size is not counted",
         [&](DataDriveRig& rig) {
             raid5(rig);
             rig.unassigned({4});
             // One block short of the array's 10,000,000 per drive, so the maximum is 1 and not 2.
             rig.unassigned({5}, {{"ATTR_NAME_TOTAL_BLOCKS", "9999999"}});
         },
         {true, false, false, 1, 1, false, false, 0, 1, false}},
    };
    // The rig comes from the caller because the two tables start from arrays of different sizes.
    auto expect = [](const ExpandCase& c, DataDriveRig& rig) {
        SCOPED_TRACE(c.what);
        c.build(rig);
        // Called after `build`, since a case may change the drive limit that is read from the
        // controller here.
        const Operations::ExpansionParams p =
            Operations::GetExpansionParams(rig.array(), rig.controller->getDevicePtr(),
                                           Common::toWord(rig.controller->getValueFor("ATTR_NAME_MAX_DRIVES_PER_ARRAY")));
        const Operations::ExpansionParams& e = c.expected;
        EXPECT_EQ(p.bDrivesPossible, e.bDrivesPossible);
        EXPECT_EQ(p.bDrivesMemoryLimited, e.bDrivesMemoryLimited);
        EXPECT_EQ(p.bArrayFull, e.bArrayFull);
        EXPECT_EQ(p.dwDrivesStep, e.dwDrivesStep);
        EXPECT_EQ(p.dwDrivesMax, e.dwDrivesMax);
        EXPECT_EQ(p.bGroupsPossible, e.bGroupsPossible);
        EXPECT_EQ(p.bGroupsMemoryLimited, e.bGroupsMemoryLimited);
        EXPECT_EQ(p.dwGroupsMax, e.dwGroupsMax);
        EXPECT_EQ(p.dwGroupsStep, e.dwGroupsStep);
        EXPECT_EQ(p.bHasParityGroups, e.bHasParityGroups);
    };
    for (const ExpandCase& c : cases) {
        DataDriveRig rig;
        expect(c, rig);
    }
    // Six drives in two parity groups: drives come in twos, groups in threes.
    const ExpandCase grouped[] = {
        {"RAID 50 of 2 groups", [](DataDriveRig& rig) {
             rig.volume(0, "ATTR_VALUE_RAID_50", {{"ATTR_NAME_PARITY_GROUP_COUNT", "2"}});
             // Four unassigned drives make two steps of 2 when each group is widened, but one step
             // of 3 when a group is added, with one drive left over. Hence the maxima of 4 and 3.
             rig.unassigned({6, 7, 8, 9});
         },
         {true, false, false, 2, 4, true, false, 3, 3, true}},
        {"a RAID 50 of 0 groups grows in no variant", [](DataDriveRig& rig) {
             // The step comes from sharing the drives out among the groups, so a count of 0 needs
             // its own answer: no growth, with both steps at 1 and both maxima at 0.
             rig.volume(0, "ATTR_VALUE_RAID_50", {{"ATTR_NAME_PARITY_GROUP_COUNT", "0"}});
             rig.unassigned({6, 7, 8, 9});
         },
         {false, false, false, 1, 0, false, false, 0, 1, true}},
    };
    for (const ExpandCase& c : grouped) {
        DataDriveRig rig({0, 1, 2, 3, 4, 5});
        expect(c, rig);
    }
}

// --- the availability of each change

namespace {

// The five strings are the reasons expected from the five filters for one and the same array. An
// empty string means that the change is available.
struct FilterCase {
    const char* what;
    // Runs on a rig that already holds the RAID 0 logical drive, so it can add to that array or
    // alter it.
    std::function<void(DataDriveRig&)> change;
    const char* expand;
    const char* move;
    const char* shrink;
    const char* replace;
    const char* mirror;
};

} // namespace

// The changes want different drives. One drive like the array's is enough to expand or move, the
// mirror is satisfied by four of them, and the replace looks for a full set of four of one other
// interface, which is why three SATA and two SAS SSD drives do not do.
TEST(DataDriveFilters, EachChangesAvailability)
{
    const char* NoDrives = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE";
    const char* Krx = "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED";
    const char* AtLimit = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES";
    const char* NotRaid0 = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0";
    const char* Minimum = "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED";
    // The array: four drives, one RAID 0 logical drive of 4,000,000
    // blocks; the change adds the drives and limits.
    const FilterCase cases[] = {
        {"no unassigned drive", [](DataDriveRig&) {}, NoDrives, NoDrives, "", NoDrives, NoDrives},
        {"one suitable unassigned drive", [](DataDriveRig& rig) { rig.unassigned({4}); }, "", "", "", NoDrives,
         NoDrives},
        {"four SATA drives", [](DataDriveRig& rig) { rig.unassigned({4, 5, 6, 7}, {{"ATTR_NAME_INTERFACE", Sata}}); },
         NoDrives, NoDrives, "", "", NoDrives},
        {"three SATA and two SAS SSD drives make no set of four",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6}, {{"ATTR_NAME_INTERFACE", Sata}});
             rig.unassigned({7, 8}, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}});
         },
         NoDrives, NoDrives, "", NoDrives, NoDrives},
        {"four SAS drives", [](DataDriveRig& rig) { rig.unassigned({4, 5, 6, 7}); }, "", "", "", NoDrives, ""},
        {"no KRX, enough other drives",
         [](DataDriveRig& rig) {
             // Taking the attribute away is enough to make KRX unsupported. The move, the shrink
             // and the replace depend on it; the expansion and the mirror stay available.
             rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
             rig.unassigned({4, 5, 6, 7});
             rig.unassigned({8, 9, 10, 11}, {{"ATTR_NAME_INTERFACE", Sata}});
         },
         "", Krx, Krx, Krx, ""},
        {"no KRX, no other drives",
         [](DataDriveRig& rig) {
             rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
             // Here the replace lacks both KRX and a set of other drives, and reports the drives.
             // The shortage of drives therefore comes before the KRX answer.
             rig.unassigned({4, 5, 6, 7});
         },
         "", Krx, Krx, NoDrives, ""},
        {"a spare too small only stops the expansion",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", "", "", NoDrives, ""},
        {"at the drive limit",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "4"}});
         },
         AtLimit, "", "", NoDrives, ""},
        {"the stripe limit rules every expansion out",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "100"}, {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "100"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED", "", "", NoDrives, ""},
        {"unaligned logical drives stop the shrink",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             rig.set(*rig.data, {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                  "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}});
         },
         "", "", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", NoDrives, ""},
        {"a full array cannot shrink",
         [](DataDriveRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"}}); },
         NoDrives, NoDrives, Minimum, NoDrives, NoDrives},
        {"a RAID 1 logical drive stops the mirror",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             // Placed at 1,000,000, just behind the blocks the RAID 0 logical drive takes on each
             // drive.
             rig.volume(1, "ATTR_VALUE_RAID_1", sized(1000), 1000000);
         },
         "", "", "", NoDrives, NotRaid0},
        {"a failed logical drive stops the mirror first",
         [](DataDriveRig& rig) {
             rig.unassigned({4, 5, 6, 7});
             // This logical drive is both failed and not RAID 0. The expected reason is the
             // status, which fixes the order of the two checks.
             rig.volume(1, "ATTR_VALUE_RAID_1", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, 1000000);
         },
         "", "", "", NoDrives, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataDriveRig rig;
        // The 4,000,000 blocks lie as 1,000,000 on each of four drives. In the full-array case a
        // drive offers just that, while three drives would need 1,333,334 each, so the shrink
        // reports the minimum as reached.
        rig.volume(0, "ATTR_VALUE_RAID_0", {{"ATTR_NAME_USEABLE_BLOCKS", "4000000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000000"}});
        c.change(rig);
        // All five filters see the same rig in turn, so none of them may change the array for
        // those after it.
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowExpandArrayFilter().applyImpl(rig.array())), c.expand);
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowMoveArrayFilter().applyImpl(rig.array())), c.move);
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowShrinkArrayFilter().applyImpl(rig.array())), c.shrink);
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowReplaceArrayFilter().applyImpl(rig.array())), c.replace);
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowMirrorArrayFilter().applyImpl(rig.array())), c.mirror);
    }
}

TEST(DataDriveFilters, EdgesOfTheDriveCounts)
{
    {
        // One below the limit, in two parity groups: a step of two drives
        // cannot be taken.
        DataDriveRig rig({0, 1, 2, 3, 4, 5});
        rig.volume(0, "ATTR_VALUE_RAID_50", {{"ATTR_NAME_PARITY_GROUP_COUNT", "2"}});
        // Two drives would be enough for one step, so it is the limit of 7 that stops the
        // expansion. The reason still names the parity groups, because one more drive could be
        // added if the step allowed it.
        rig.unassigned({6, 7});
        rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "7"}});
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowExpandArrayFilter().applyImpl(rig.array())),
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS");
    }
    {
        // No data drive: the replace keeps the KRX answer, the mirror
        // without logical drives needs no drive.
        DataDriveRig rig(std::vector<unsigned>{});
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowReplaceArrayFilter().applyImpl(rig.array())), "");
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowMirrorArrayFilter().applyImpl(rig.array())), "");
        // With no data drives there is no shortage to report first, so the missing KRX support now
        // shows through as the reason of the replace.
        rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
        EXPECT_EQ(ConfigTest::reasonOf(Operations::AllowReplaceArrayFilter().applyImpl(rig.array())),
                  "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED");
        EXPECT_EQ(ConfigTest::reasonOf(Operations::KRXRequirementFilter().applyImpl(rig.array())),
                  "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED");
    }
    {
        // The controller's KRX answer, kept while a memo is open, follows
        // the controller's attribute.
        DataDriveRig rig(std::vector<unsigned>{});
        // Declared after the rig, so it closes before the rig is destroyed.
        Core::DeviceSearchMemo memo;
        // This first question is needed: it gives the memo an answer to keep before the attribute
        // changes.
        EXPECT_EQ(ConfigTest::reasonOf(Operations::KRXRequirementFilter().applyImpl(rig.array())), "");
        rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
        // An answer kept from the first call and returned unchanged would still be the empty
        // string here.
        EXPECT_EQ(ConfigTest::reasonOf(Operations::KRXRequirementFilter().applyImpl(rig.array())),
                  "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED");
    }
}
