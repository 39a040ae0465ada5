// MODIFY FROM … TO over first-family controllers built in code, with a
// library that writes down the drive description it is handed: the
// grammar, the checks of the execution, the migration and expansion
// features, the fewest drives a target takes, the segment each drive
// gives, and where a drive that holds a source chunk places it.
#include "tests/frontend/commands/logical/ModifyMigrateWorld.h"

#include "RaidModel/Interface/records/controller/FeatureStrings.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/commands/logical/ModifyTables.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <string>

using namespace FrontendTest;

namespace {

using Case = TreeCase<MigrateTree>;

// The cases have the shape used for the array moves: words, tree, exit code, recorded call and a
// piece of the output. The call may be given in part, as in the rows that name modifyLogicalDrive
// without its address.
void runCases(const std::vector<Case>& cases)
{
    runTreeCases(cases, migrateTree);
}

// The default tree with the given controller features, each a pair of feature number and value.
// The default source is a RAID 5 on drives 0,0 to 0,2 with 2 GB of data.
MigrateTree withFlags(std::vector<std::pair<int, int>> flags)
{
    MigrateTree t;
    t.flags = std::move(flags);
    return t;
}

MigrateTree secondFamily()
{
    MigrateTree t;
    t.second = true;
    return t;
}

// Describes a logical drive whose chunks all start at block 2048, the start of the usable area.
// dataBlocks counts the data of the whole logical drive and not of one member: a RAID 5 of three
// drives with 2 * Gib holds one Gib on each.
MigrateLogical logicalOf(int level, std::vector<unsigned> drives, unsigned long long dataBlocks)
{
    MigrateLogical l;
    l.level = level;
    // The defaults already name members; without this the listed drives would be added to them.
    l.members.clear();
    for (unsigned d : drives)
        l.members.push_back({d, 2048});
    l.dataBlocks = dataBlocks;
    return l;
}

// Replaces the default source instead of adding to it, so the given logical drive is number 0 of
// the tree. With the default count the drives are 0,0 to 0,5.
MigrateTree sourceOf(MigrateLogical logical, std::vector<std::pair<int, int>> flags, unsigned drives = 6)
{
    MigrateTree t;
    t.logical = {logical};
    t.flags = std::move(flags);
    t.drives = drives;
    return t;
}

// One migration through the entry and the description it handed on.
struct Planned {
    RunResult run;
    // Stays empty when the command is refused before the library is called, which the tests use as
    // proof of an early refusal.
    std::vector<LogicalDriveSpec> specs;
};

// Runs one command in a world of its own, so the descriptions recorded belong to this run alone.
Planned plan(const std::vector<std::string>& words, const MigrateTree& tree)
{
    StateWorld world;
    Planned planned{world.run(words, migrateTree(tree)), {}};
    // Copied out, because the world ends with this function.
    planned.specs = *world.specs;
    return planned;
}

// The first line of the refusal. A second line follows it with the numbers, such as "specified
// (3): required (4)".
constexpr const char* CountText = "Invalid number of drives for the requested target RAID level\n";

} // namespace

// The words are taken in a fixed order: options, size, level, drives. A word out of place is read
// as the next item, so STRIPESIZE after INIT_PRIORITY stands where the size belongs and ends with
// code 3. Requests that parse but that the controller or the target level does not allow end with
// code 2.
TEST(ModifyMigrateGrammar, OptionsSizeLevelAndDrives)
{
    const MigrateTree t = withFlags({morphFlag(5, 0), morphFlag(5, 5)});
    // Feature 3 set to 0 takes RAID 5 away. Here it is refused as a target, and in the refusals
    // test further down as a source, although the flag for the pair is set in both.
    MigrateTree noRaid5 = t;
    noRaid5.flags.push_back({3, 0});
    runCases({
        {commandLine("MODIFY", {"1", "FROM", "0", "TO", "3000", "5", "0"}), t, 3, "", "Invalid arguments."},
        {commandLine("MODIFY", {"1", "FROM", "0", "INTO", "3000", "5", "0", "0", "0", "1"}), t, 3, "", ""},
        {commandLine("MODIFY", {"x", "FROM", "0", "TO", "3000", "5", "0", "0", "0", "1"}), t, 3, "", ""},
        {commandLine("MODIFY", {"9", "FROM", "0", "TO", "3000", "5", "0", "0", "0", "1"}), t, 6, "", ""},
        {migrateLine(7, {"3000", "5", "0", "0", "0", "1"}), t, 2, "", "Logical device does not exist.\n"},
        // Options in any order until the size; INIT_PRIORITY ends them.
        {migrateLine(0, {"STRIPESIZE", "16", "LEGS", "4", "INIT_PRIORITY", "low", "2048", "5", "0", "0", "0", "1",
                         "0", "2"}),
         t, 0, "modifyLogicalDrive 0:0:-:-", ""},
        {migrateLine(0, {"INIT_PRIORITY", "low", "STRIPESIZE", "16", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3,
         "", ""},
        {migrateLine(0, {"INIT_PRIORITY", "soon", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "",
         "\nInvalid Initialization Priority input.\nValid inputs are HIGH, MED, or LOW.\n"},
        {migrateLine(0, {"STRIPESIZE", "16", "LEGS", "3", "LEGS", "2"}), t, 3, "", ""},
        {migrateLine(0, {"STRIPESIZE", "12", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "", ""},
        {migrateLine(0, {"STRIPESIZE", "8", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "",
         "This controller supports a minimum stripe size of 16\n"},
        {migrateLine(0, {"LEGS", "1", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "", ""},
        {migrateLine(0, {"LEGS", "two", "3000", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "", ""},
        {migrateLine(0, {"0", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "", ""},
        {migrateLine(0, {"much", "5", "0", "0", "0", "1", "0", "2"}), t, 3, "", ""},
        {migrateLine(0, {"STRIPESIZE", "16", "3000", "5"}), t, 3, "", ""},
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0"}), t, 3, "", ""},
        // A drive listed twice, in two words or in one.
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "1"}), t, 3, "",
         "\nCannot use a drive multiple times in one logical device!\n"},
        {migrateLine(0, {"3000", "5", "0,0", "0,1", "0,1"}), t, 3, "",
         "\nCannot use a drive multiple times in one logical device!\n"},
        // Unsupported target levels.
        {migrateLine(0, {"3000", "5E", "0", "0", "0", "1", "0", "2", "0", "3"}), t, 2, "",
         "The requested target RAID Level is not a supported reconfiguration target.\n"},
        {migrateLine(0, {"3000", "4", "0", "0", "0", "1", "0", "2"}), t, 2, "",
         "The requested target RAID Level is not a supported reconfiguration target.\n"},
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "3"}), noRaid5, 2, "",
         "The requested target RAID Level is not a supported reconfiguration target.\n"},
        // The stripe size stays only when the level does.
        {migrateLine(0, {"STRIPESIZE", "64", "3000", "0", "0", "0", "0", "1", "0", "2"}), t, 0, "modifyLogicalDrive",
         "The requested reconfiguration does not support stripe size changes, option ignored.\n"},
        // Second-family controllers take neither LEGS nor INIT_PRIORITY nor
        // a 4 KB stripe, and do not run the form.
        {migrateLine(0, {"LEGS", "2", "3000", "5", "0", "0", "0", "1", "0", "2"}), secondFamily(), 2, "",
         "Specified controller does not support the command option - LEGS.\n"},
        {migrateLine(0, {"INIT_PRIORITY", "low", "3000", "5", "0", "0", "0", "1", "0", "2"}), secondFamily(), 2, "",
         "Specified controller does not support the command option - INIT_PRIORITY.\n"},
        {migrateLine(0, {"STRIPESIZE", "4", "3000", "5", "0", "0", "0", "1", "0", "2"}), secondFamily(), 2, "",
         "The selected Stripe Size is not supported by this controller.\n"},
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "3"}), secondFamily(), 2, "",
         "The requested feature is not supported on this controller.\n"},
    });
}

// A request is compared with the logical drive as it stands: size, level, stripe size, priority
// and the drives in their order. If all are equal it ends here; one difference sends it on to the
// later checks, which may still refuse it with another text.
TEST(ModifyMigrateGrammar, ARequestThatChangesNothing)
{
    // RAID 5 on 0,0 to 0,2 with 2 GB of data: 2058 MB is its data space
    // and the 10 MB the controller keeps.
    const MigrateTree t = withFlags({morphFlag(5, 5)});
    // The request names no priority and INIT_PRIORITY high counts as unchanged on the default
    // tree, so a source at priority 0 makes the same words a change. They then fail on the size,
    // 2058 MB against 2048 MB of data.
    MigrateTree lowPriority = t;
    lowPriority.change = [](TestAdapter&, std::vector<HardDrive*>&, std::vector<LogicalDrive*>& logical) {
        logical[0]->taskPriority = static_cast<EnumPriorityLevel>(0);
    };
    // With 4096-byte blocks, or on a second-family controller, the data
    // space alone.
    MigrateTree wideBlocks = t;
    // The same 2 GB counted in larger blocks: 2 * Gib / 8 is 524288 blocks of 4096 bytes.
    wideBlocks.logical[0].dataBlocks = 2 * Gib / 8;
    // Logical drive and drives change together, since a drive whose block size differs from the
    // logical drive's is refused for that.
    wideBlocks.change = [](TestAdapter&, std::vector<HardDrive*>& drives, std::vector<LogicalDrive*>& logical) {
        logical[0]->blockSize = 4096;
        for (HardDrive* drive : drives)
            drive->blockSize = 4096;
    };
    // For this family 2048 MB is the unchanged size. At 2058 MB the request counts as a change and
    // gets as far as the refusal of the whole feature.
    MigrateTree second = t;
    second.second = true;
    const char* none = "The requested reconfiguration does not define any changes.\n";
    // 256 KB is the stripe size the source already has, so naming it changes nothing, while 128
    // does. The rows with a low priority or another drive order keep 2058 MB to show that they
    // pass the comparison: their refusal is about the size.
    runCases({
        {migrateLine(0, {"2058", "5", "0", "0", "0", "1", "0", "2"}), t, 2, "", none},
        {migrateLine(0, {"STRIPESIZE", "256", "2058", "5", "0", "0", "0", "1", "0", "2"}), t, 2, "", none},
        {migrateLine(0, {"INIT_PRIORITY", "high", "2058", "5", "0", "0", "0", "1", "0", "2"}), t, 2, "", none},
        {migrateLine(0, {"2048", "5", "0", "0", "0", "1", "0", "2"}), wideBlocks, 2, "", none},
        {migrateLine(0, {"2048", "5", "0", "0", "0", "1", "0", "2"}), second, 2, "", none},
        {migrateLine(0, {"2058", "5", "0", "0", "0", "1", "0", "2"}), second, 2, "",
         "The requested feature is not supported on this controller.\n"},
        // Another stripe size, priority or drive order is a change.
        {migrateLine(0, {"STRIPESIZE", "128", "2048", "5", "0", "0", "0", "1", "0", "2"}), t, 0,
         "modifyLogicalDrive", ""},
        {migrateLine(0, {"2058", "5", "0", "0", "0", "1", "0", "2"}), lowPriority, 2, "",
         "The requested modification does not support change of logical device size.\n"},
        {migrateLine(0, {"2058", "5", "0", "1", "0", "0", "0", "2"}), t, 2, "",
         "The requested modification does not support change of logical device size.\n"},
    });
}

// The word 6 stands for two levels. With feature 204 set it becomes level 18 and needs the flag
// from 5 to 18; the classic RAID 6 is level 16. The stripe size was not asked for and stays at the
// source's 256.
TEST(ModifyMigrateGrammar, ReedSolomonTakesTheRaid6Word)
{
    MigrateTree t = withFlags({{204, 1}, morphFlag(5, 18)});
    t.drives = 8;
    Planned planned = plan(migrateLine(0, {"3000", "6", "0", "0", "0", "1", "0", "2", "0", "3", "0", "4"}), t);
    EXPECT_EQ(planned.run.exitCode, 0) << planned.run.out;
    ASSERT_EQ(planned.specs.size(), 1u) << planned.run.out;
    EXPECT_EQ(planned.specs[0].raidLevel, 18);
    EXPECT_EQ(planned.specs[0].stripeSize, 256);
}

// Each row has one obstacle and otherwise a request that could go on, so the text shows which
// check stopped it. When a check is added, a row may need another flag or state to still reach its
// own.
TEST(ModifyMigrate, RefusalsBeforeThePlanning)
{
    // Two base requests: the same three drives turned into RAID 0, and the same RAID 5 spread over
    // a fourth drive. The first needs the flag for its pair of levels, the second the expansion
    // flag 30.
    const std::vector<std::string> toRaid0 = migrateLine(0, {"3000", "0", "0", "0", "0", "1", "0", "2"});
    const std::vector<std::string> grow = migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "3"});
    // Joins the feature flags with a change made to the finished tree. An empty change leaves the
    // tree as built.
    auto tree = [](std::vector<std::pair<int, int>> flags,
                   std::function<void(TestAdapter&, std::vector<HardDrive*>&, std::vector<LogicalDrive*>&)> change = {}) {
        MigrateTree t = withFlags(std::move(flags));
        t.change = std::move(change);
        return t;
    };
    // Logical drive 1 lies on drives 3 and 4 and is in state 4, a reconfiguration. The request
    // lists drives 0 to 3, so drive 3 alone makes them collide.
    MigrateTree reconfiguring = tree({morphFlag(5, 0)});
    MigrateLogical other = logicalOf(0, {3, 4}, 2 * Gib);
    other.number = 1;
    other.state = 4;
    reconfiguring.logical.push_back(other);
    MigrateTree busy = tree({morphFlag(5, 0)});
    busy.logical[0].busy = true;
    // State 3 is not optimal, which is enough to refuse the source before its target is looked at.
    MigrateTree degraded = tree({morphFlag(5, 0)});
    degraded.logical[0].state = 3;
    // The preserved state needs feature 298 beside the cache state. The two tembra rows get the
    // same text in two ways: from the setting of the logical drive itself, and from the
    // controller's dirty mark with feature 276 set. The size row asks for 2000 MB where the source
    // holds 2048.
    runCases({
        {toRaid0,
         tree({morphFlag(5, 0), {298, 1}}, [](TestAdapter& c, auto&, auto&) { c.setDdrCacheState(1); }), 2, "",
         "The requested reconfiguration is not allowed because the controller is in the preserved state.\n"},
        {toRaid0, degraded, 2, "", "The source logical device must be in an optimal state.\n"},
        {toRaid0,
         tree({morphFlag(5, 0)}, [](auto&, auto&, std::vector<LogicalDrive*>& l) { l[0]->failedStripeCount = 3; }), 2,
         "", "The source logical device must not have failed stripes.\n"},
        {migrateLine(0, {"3000", "0", "0", "0", "0", "1", "0", "2", "0", "3"}), reconfiguring, 2, "",
         "A selected source or target physical device is part of a current reconfiguration.\n"},
        {toRaid0, busy, 2, "", "There is a task running on the logical device.  Cannot alter the configuration.\n"},
        {migrateLine(0, {"2000", "0", "0", "0", "0", "1", "0", "2"}), tree({morphFlag(5, 0)}), 2, "",
         "The target logical device must be at least as large as the source (2048 MB)\n"},
        {toRaid0, tree({morphFlag(5, 0), {3, 0}}), 2, "",
         "The requested source RAID Level is not a supported reconfiguration source.\n"},
        {grow,
         tree({morphFlag(5, 5), {30, 1}, {297, 1}},
              [](auto&, std::vector<HardDrive*>& d, auto&) { d[3]->blockSize = 4096; }),
         2, "", "The block size of one or more physical drives does not match logical device block size of 512 Bytes.\n"},
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "9"}), tree({{30, 1}, {297, 1}}), 2, "",
         "A selected device is not available for use.\n"},
        {grow,
         tree({{30, 1}},
              [](auto&, std::vector<HardDrive*>& d, auto&) { d[3]->setInterfaceType(CHANNEL_TYPE_SATA); }),
         2, "", "Cannot mix physical device interface types (SAS, SATA) within a logical device.\n"},
        {grow,
         tree({{30, 1}, {280, 1}},
              [](auto&, auto&, std::vector<LogicalDrive*>& l) { l[0]->TembraSetting = 2; }),
         2, "", "Migration on logical device Data 0 is not allowed because tembra is enabled on it or have dirty pages.\n"},
        {grow,
         tree({{30, 1}, {280, 1}, {276, 1}}, [](TestAdapter& c, auto&, auto&) { c.setTembraDirty(true); }), 2, "",
         "Migration on logical device Data 0 is not allowed because tembra is enabled on it or have dirty pages.\n"},
    });
}

// Two kinds of flag open a migration: one for the pair of levels, and one for the expansion of a
// level that stays and grows. Which of them applies also decides what may change besides the
// level: the members, the size or the stripe size alone.
TEST(ModifyMigrate, LevelChangesByTheControllersFeatures)
{
    // The sources differ in how much data they hold: one Gib for the mirror and the simple volume,
    // three for the RAID 5 of four drives. The sizes in the words below are the same amounts in
    // MB, 1024 and 3072.
    MigrateLogical mirror = logicalOf(1, {0, 1}, Gib);
    MigrateLogical volume = logicalOf(15, {0}, Gib);
    MigrateLogical fourDrives = logicalOf(5, {0, 1, 2, 3}, 3 * Gib);
    MigrateTree withSpare = withFlags({morphFlag(5, 0)});
    withSpare.change = [](TestAdapter&, std::vector<HardDrive*>& drives, std::vector<LogicalDrive*>& logical) {
        // Drive 5 is assigned to the logical drive without holding a chunk of it. Were it counted
        // as a source drive, the request for drives 0 to 2 would be refused for a missing member.
        drives[5]->addAssignedLogical(logical[0]);
    };
    const char* members = "The requested modification does not support change of logical device members.\n";
    const char* size = "The requested modification does not support change of logical device size.\n";
    const char* stripeOnly = "Only stripe size changes are allowed.\n";
    // RAID 5 to RAID 0 on drives 0, 1 and 3 drops source drive 2 and is refused for its members.
    // Drives 2, 1, 0 at the old 2048 MB still end as no change: the same level with the same size
    // and stripe has nothing to do, whatever the order. A flag with the value 2 is neither yes nor
    // no and gets a text of its own.
    runCases({
        // No flag for the pair and no growth: refused.
        {migrateLine(0, {"3000", "0", "0", "0", "0", "1", "0", "2"}), MigrateTree(), 2, "",
         "The requested reconfiguration is not supported.\n"},
        {migrateLine(0, {"3000", "0", "0", "0", "0", "1", "0", "2"}), withFlags({morphFlag(5, 0, 2)}), 2, "",
         "Unknown Feature value.\n"},
        // Growing the same level needs only its expansion flag.
        {migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "3"}), withFlags({{30, 1}}), 0,
         "modifyLogicalDrive 0:0:-:-", ""},
        // RAID 5 to RAID 0 keeps every source drive; a dedicated spare's
        // assignment is none of them.
        {migrateLine(0, {"3000", "0", "0", "0", "0", "1", "0", "3"}), withFlags({morphFlag(5, 0)}), 2, "", members},
        {migrateLine(0, {"2048", "0", "0", "0", "0", "1", "0", "2"}), withSpare, 0, "modifyLogicalDrive", ""},
        // RAID 1 to a simple volume keeps a member and the size.
        {migrateLine(0, {"1024", "volume", "0", "4"}), sourceOf(mirror, {morphFlag(1, 15)}), 2, "", members},
        {migrateLine(0, {"MAX", "volume", "0", "1"}), sourceOf(mirror, {morphFlag(1, 15)}), 2, "",
         "The target logical device must be 1024 MB\n"},
        {migrateLine(0, {"2048", "1", "0", "0", "0", "1"}), sourceOf(volume, {morphFlag(15, 1)}), 2, "", size},
        // The same level without growth: only the stripe size changes.
        {migrateLine(0, {"STRIPESIZE", "128", "2048", "5", "0", "0", "0", "1", "0", "3"}),
         withFlags({morphFlag(5, 5)}), 2, "", stripeOnly},
        {migrateLine(0, {"STRIPESIZE", "128", "3000", "5", "0", "0", "0", "1", "0", "2"}),
         withFlags({morphFlag(5, 5)}), 2, "", "The target logical device must be 2048 MB\n"},
        {migrateLine(0, {"2048", "5", "0", "2", "0", "1", "0", "0"}), withFlags({morphFlag(5, 5)}), 2, "",
         "The requested reconfiguration does not define any changes.\n"},
        // A RAID 5 of four drives changes its stripe size and grows.
        {migrateLine(0, {"STRIPESIZE", "128", "3072", "5", "0", "0", "0", "1", "0", "2", "0", "3"}),
         sourceOf(fourDrives, {morphFlag(5, 5)}), 0, "modifyLogicalDrive", ""},
        {migrateLine(0, {"5000", "5", "0", "0", "0", "1", "0", "2", "0", "3", "0", "4"}),
         sourceOf(fourDrives, {{30, 1}}), 0, "modifyLogicalDrive", ""},
        // A mirror takes exactly two drives.
        {migrateLine(0, {"3000", "1", "0", "0", "0", "1", "0", "2"}), withFlags({morphFlag(5, 1)}), 2, "", CountText},
    });
}

// Holds the migration table against the feature names. The name is built from the row's source and
// target words and must be the name of the row's feature number, so a row with a wrong number or a
// wrong word shows up.
TEST(ModifyMigrate, MorphTableNamesItsFlags)
{
    size_t count = 0;
    const ModifyTables::Morph* rows = ModifyTables::morphRows(count);
    // A new row needs this count changed as well.
    EXPECT_EQ(count, 84u);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::string("featMorph") + rows[i].sourceWord + "To" + rows[i].targetWord;
        // An ASSERT, because the next line makes a string comparison with the name and must not
        // get a null pointer.
        ASSERT_NE(featureName(rows[i].feature), nullptr) << name;
        EXPECT_EQ(featureName(rows[i].feature), name);
        // Only the pairs between RAID 1 and a simple volume, in both directions, keep their
        // members fixed; a row of any other pair with the mark fails here.
        EXPECT_EQ(rows[i].fixedMembers, (rows[i].source == 1 && rows[i].target == 15) ||
                                            (rows[i].source == 15 && rows[i].target == 1))
            << name;
    }
    // The table has a direction and is not complete: 18 to 5 is there, 18 to 0 is not, and a level
    // may lead to itself (18) or not (15). findMorph answers null for a missing pair.
    struct Sample {
        int source, target;
        bool present;
    } const samples[] = {{5, 16, true}, {15, 1, true}, {18, 5, true}, {18, 18, true}, {0, 18, false},
                         {15, 15, false}, {18, 0, false}, {2, 0, false}, {0, 13, false}, {19, 19, false}};
    for (const Sample& s : samples)
        EXPECT_EQ(ModifyTables::findMorph(s.source, s.target) != nullptr, s.present) << s.source << "->" << s.target;
    EXPECT_STREQ(featureName(ModifyTables::expansionFeature(5)), "featExpandRaid5");
    EXPECT_STREQ(featureName(ModifyTables::expansionFeature(18)), "featExpandRaid6RS");
    EXPECT_STREQ(featureName(ModifyTables::expansionFeature(2)), "featExpandRaid1E");
    // A simple volume has no expansion feature, and -1 says so; it must not be used as a feature
    // number.
    EXPECT_EQ(ModifyTables::expansionFeature(15), -1);
}

// The fewest drives a target takes shows when fewer are listed.
TEST(ModifyMigrate, FewestDrivesByLevelsAndOverlap)
{
    // One request that lists too few drives. words holds what follows TO, drives is how many the
    // controller has, and required is the second line of the refusal, with the count given and the
    // count needed.
    struct Row {
        const char* what;
        MigrateLogical source;
        std::vector<std::pair<int, int>> flags;
        unsigned drives;
        std::vector<const char*> words;
        const char* required;
    };
    // Sets each feature of the migration table to 1 behind the given extras, so that no row is
    // refused for its pair of levels before the drives are counted.
    auto all = [](std::vector<std::pair<int, int>> extra) {
        size_t count = 0;
        const ModifyTables::Morph* rows = ModifyTables::morphRows(count);
        for (size_t i = 0; i < count; ++i)
            extra.push_back({rows[i].feature, 1});
        return extra;
    };
    // The numbers follow from the sources: RAID 1 of two drives needs 2 + 2 = 4, RAID 0 of three 2
    // * 3 = 6, RAID 5 of three 2 * 3 - 2 = 4. Without shared drives the legs decide: three legs of
    // RAID 10 take 3 * 2 = 6, three of RAID 50 take 3 * 3 = 9 and two of RAID 60 take 2 * 4 = 8.
    // The last row needs six drives on a controller with five and still names six.
    const std::vector<Row> rows = {
        {"RAID 1 to 10 sharing a drive: k + 2", logicalOf(1, {0, 1}, Gib), all({}), 6,
         {"3000", "10", "0", "0", "0", "2", "0", "3"}, "specified (3): required (4)\n"},
        {"RAID 10 of three legs, no overlap", logicalOf(1, {0, 1}, Gib), all({}), 8,
         {"LEGS", "3", "3000", "10", "0", "2", "0", "3", "0", "4", "0", "5"}, "specified (4): required (6)\n"},
        {"RAID 0 to 10 sharing: twice the source", logicalOf(0, {0, 1, 2}, 3 * Gib), all({}), 6,
         {"6000", "10", "0", "0", "0", "1", "0", "2", "0", "3"}, "specified (4): required (6)\n"},
        {"RAID 5 to 10 sharing: 2k - 2", logicalOf(5, {0, 1, 2}, 2 * Gib), all({}), 6,
         {"3000", "10", "0", "0", "0", "1"}, "specified (2): required (4)\n"},
        {"RAID 50 of three legs", logicalOf(5, {0, 1, 2}, 2 * Gib), all({}), 10,
         {"LEGS", "3", "3000", "50", "0", "3", "0", "4", "0", "5", "0", "6", "0", "7", "0", "8"},
         "specified (6): required (9)\n"},
        {"RAID 60 of two legs", logicalOf(5, {0, 1, 2}, 2 * Gib), all({}), 10,
         {"3000", "60", "0", "3", "0", "4", "0", "5", "0", "6", "0", "7", "0", "8"}, "specified (6): required (8)\n"},
        // Capacity search: a RAID 5 of four drives (3 of 4 units data)
        // needs six classic RAID 6 drives (12 of 18) but five
        // Reed-Solomon ones (3 of 5).
        {"RAID 5 of four to RAID 6", logicalOf(5, {0, 1, 2, 3}, 3 * Gib), all({}), 8,
         {"3072", "6", "0", "0", "0", "1", "0", "2", "0", "3", "0", "4"}, "specified (5): required (6)\n"},
        {"RAID 5 of four to RAID 6 Reed-Solomon", logicalOf(5, {0, 1, 2, 3}, 3 * Gib), all({{204, 1}}), 8,
         {"3072", "6", "0", "0", "0", "1", "0", "2", "0", "3"}, "specified (4): required (5)\n"},
        {"RAID 6 of five to RAID 5", logicalOf(16, {0, 1, 2, 3, 4}, 5 * Gib / 2), all({}), 8,
         {"3000", "5", "0", "0", "0", "1", "0", "2"}, "specified (3): required (4)\n"},
        {"more drives than the controller has", logicalOf(5, {0, 1, 2, 3}, 3 * Gib), all({}), 5,
         {"3072", "6", "0", "0", "0", "1", "0", "2", "0", "3", "0", "4"}, "specified (5): required (6)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MigrateTree t = sourceOf(row.source, row.flags, row.drives);
        StateWorld world;
        // The words are put together by hand from the row, with noprompt at the end so that the
        // command does not wait for an answer.
        std::vector<std::string> words{"veldran", "MODIFY", "1", "FROM", "0", "TO"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        words.push_back("noprompt");
        RunResult run = world.run(words, migrateTree(t));
        EXPECT_EQ(run.exitCode, 2) << run.out;
        // Joined into one string, so the line with the numbers has to follow the first line
        // directly.
        EXPECT_TRUE(has(run.out, std::string(CountText) + row.required)) << run.out;
        // A wrong count is to be reported as such and not also as missing space.
        EXPECT_FALSE(has(run.out, "Not enough available space.\n")) << run.out;
        EXPECT_TRUE(world.script->calls.empty());
    }
}

TEST(ModifyMigrate, SegmentsByTargetLevel)
{
    // One request with the chunk size it must lead to. For a refused request segment is 0 and is
    // not looked at; printed is then the text that gives the reason.
    struct Row {
        const char* what;
        MigrateTree tree;
        std::vector<std::string> words;
        int exitCode;
        unsigned long long segment;       // each chunk's size
        std::vector<unsigned long> groups; // empty: not checked
        const char* printed;
    };
    // Twenty drives of 4 Gib blocks each: enough drives for the wide RAID 6 rows, and small enough
    // for the last row to run out of space.
    auto source5 = [](std::vector<std::pair<int, int>> flags, unsigned drives = 20) {
        MigrateTree t = withFlags(std::move(flags));
        t.drives = drives;
        t.driveBlocks = 4 * Gib;
        return t;
    };
    // Adds count drives of channel 0 in a row, beginning at from. From 0 the target shares the
    // source drives 0 to 2; from 3 it has none of them.
    auto targets = [](std::vector<std::string> head, unsigned from, unsigned count) {
        for (unsigned d = from; d < from + count; ++d) {
            head.push_back("0");
            head.push_back(std::to_string(d));
        }
        return head;
    };
    // Each size is the MB asked, times 2048 blocks, divided by the drives' worth of data and
    // rounded up. RAID 0: 6146048 / 3 is about 2048683, and the next multiple of 1024 is 2049024.
    // RAID 5EE of four has two drives of data, 1500 MB each, 3072000 blocks. RAID 60 of three legs
    // has six: 8000 MB / 6 becomes 2731008. Reed-Solomon on seventeen has fifteen: 160 MB, 327680
    // blocks. The last row needs over 5333 MB on drives of 4096 MB.
    const std::vector<Row> rows = {
        // 3001 MB over three drives, rounded up to twice the stripe.
        {"RAID 0, aligned", source5({morphFlag(5, 0)}), targets({"3001", "0"}, 0, 3), 0, 2049024, {}, ""},
        {"RAID 5 of four grows", source5({{30, 1}}), targets({"3000", "5"}, 0, 4), 0, 2048000, {}, ""},
        {"RAID 5EE", source5({morphFlag(5, 7)}), targets({"3000", "5EE"}, 0, 4), 0, 3072000, {}, ""},
        {"RAID 10", source5({morphFlag(5, 9)}), targets({"4000", "10"}, 0, 4), 0, 4096000, {}, ""},
        {"RAID 10 of an odd count", source5({morphFlag(5, 9)}), targets({"4000", "10"}, 3, 5), 2, 0, {}, CountText},
        {"RAID 50 of two legs", source5({morphFlag(5, 11)}), targets({"4000", "50"}, 3, 6), 0, 2048000,
         {0, 0, 0, 1, 1, 1}, ""},
        {"RAID 50 of nine over two legs", source5({morphFlag(5, 11)}), targets({"4000", "50"}, 3, 9), 2, 0, {},
         CountText},
        {"RAID 60 of three legs", source5({morphFlag(5, 17)}), targets({"LEGS", "3", "8000", "60"}, 3, 12), 0, 2731008,
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, ""},
        {"RAID 6 on eight: an 8 MB cycle", source5({morphFlag(5, 16)}), targets({"2400", "6"}, 3, 8), 0, 819200, {},
         ""},
        {"RAID 6 on sixteen: the stripe is too large", source5({morphFlag(5, 16)}), targets({"2400", "6"}, 3, 16), 2,
         0, {}, "The maximum stripe size allowed for the selected configuration is 64k.\n"
                "Stripe size is too large for selected disks and RAID type.\n"},
        {"RAID 6 on seventeen: no row", source5({morphFlag(5, 16)}), targets({"2400", "6"}, 3, 17), 2, 0, {},
         "Incorrect number of disks for the requested RAID type.\n"},
        {"RAID 6 Reed-Solomon on seventeen", source5({{204, 1}, morphFlag(5, 18)}), targets({"2400", "6"}, 3, 17), 0,
         327680, {}, ""},
        {"not enough space", source5({morphFlag(5, 0)}), targets({"16000", "0"}, 0, 3), 2, 0, {},
         "Not enough available space.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> words{"veldran", "MODIFY", "1", "FROM", "0", "TO"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        words.push_back("noprompt");
        Planned planned = plan(words, row.tree);
        EXPECT_EQ(planned.run.exitCode, row.exitCode) << planned.run.out;
        if (*row.printed != '\0') {
            EXPECT_TRUE(has(planned.run.out, row.printed)) << planned.run.out;
            // The text about space must come once where it is the reason and not at all beside
            // another reason.
            EXPECT_EQ(occurrences(planned.run.out, "Not enough available space.\n"),
                      std::string(row.printed) == "Not enough available space.\n" ? 1u : 0u);
        }
        // A refused request must not have handed on a description, and there are no chunks left to
        // check.
        if (row.exitCode != 0) {
            EXPECT_TRUE(planned.specs.empty());
            continue;
        }
        ASSERT_EQ(planned.specs.size(), 1u) << planned.run.out;
        const LogicalDriveSpec& spec = planned.specs[0];
        for (size_t i = 0; i < spec.chunks.size(); ++i) {
            EXPECT_EQ(spec.chunks[i].size, row.segment) << i;
            // Groups are given for the levels with legs. RAID 50 on six drives has legs 0, 0, 0,
            // 1, 1, 1 in the order the drives were listed. at() throws when there are more chunks
            // than groups, so an extra chunk ends the test.
            if (!row.groups.empty()) {
                EXPECT_EQ(spec.chunks[i].group, row.groups.at(i)) << i;
            }
        }
    }
}

// Checks the description field by field: what the words ask for (level, priority, size) and what
// is taken over from the source without being named (name, stripe size, block size and both cache
// modes).
TEST(ModifyMigrate, TheDescriptionHandedToTheController)
{
    MigrateTree t = withFlags({morphFlag(5, 0)});
    // Settings that the command line does not mention, so that finding them in the description
    // shows they came from the source.
    t.change = [](TestAdapter&, auto&, std::vector<LogicalDrive*>& l) {
        l[0]->readCacheMode = LD_CACHE_OFF;
        l[0]->writeCacheMode = LD_CACHE_ON_PROTECTED;
    };
    Planned planned = plan(migrateLine(0, {"INIT_PRIORITY", "med", "MAX", "0", "0", "0", "0", "1", "0", "2"}), t);
    EXPECT_EQ(planned.run.exitCode, 0) << planned.run.out;
    EXPECT_TRUE(has(planned.run.out, "Reconfiguring logical device: Data 0\n")) << planned.run.out;
    ASSERT_EQ(planned.specs.size(), 1u);
    const LogicalDriveSpec& spec = planned.specs[0];
    EXPECT_STREQ(spec.name, "Data 0");
    EXPECT_EQ(spec.raidLevel, 0);
    EXPECT_EQ(spec.stripeSize, 256);
    EXPECT_EQ(spec.blockSize, 512);
    // The priority words become numbers: med is 1 here, and low is 0 in the simple volume test at
    // the end.
    EXPECT_EQ(spec.taskPriority, 1);
    EXPECT_EQ(spec.readCache, 1);
    EXPECT_EQ(spec.writeCache, 3);
    // MAX: each source drive offers the whole usable drive around its
    // chunk, cut to whole megabytes.
    ASSERT_EQ(spec.chunks.size(), 3u);
    // The usable area begins at block 2048 and the chunk runs to the end of the drive: 16 * Gib -
    // 2048 is 33552384 blocks, exactly 16383 MB. The source's own chunk counts as space the target
    // may use; otherwise drives 0 to 2 could offer just what lies behind it.
    for (unsigned d = 0; d < 3; ++d) {
        EXPECT_EQ(spec.chunks[d].channelID, 0u);
        EXPECT_EQ(spec.chunks[d].deviceID, d);
        EXPECT_EQ(spec.chunks[d].start, 2048u);
        EXPECT_EQ(spec.chunks[d].size, 16 * Gib - 2048);
    }
}

TEST(ModifyMigrate, MembersThatStayKeepTheirPlaces)
{
    // RAID 1 to a simple volume on one of its drives: nothing to place.
    MigrateTree split = sourceOf(logicalOf(1, {0, 1}, Gib), {morphFlag(1, 15)});
    // The drive kept already holds the data, so its chunk goes out with start and size 0.
    Planned volume = plan(migrateLine(0, {"1024", "volume", "0", "1"}), split);
    EXPECT_EQ(volume.run.exitCode, 0) << volume.run.out;
    ASSERT_EQ(volume.specs.size(), 1u);
    ASSERT_EQ(volume.specs[0].chunks.size(), 1u);
    EXPECT_EQ(volume.specs[0].chunks[0].deviceID, 1u);
    EXPECT_EQ(volume.specs[0].chunks[0].size, 0u);
    EXPECT_EQ(volume.specs[0].chunks[0].start, 0u);

    // A simple volume to RAID 1: the new drive's largest free region.
    MigrateTree mirror = sourceOf(logicalOf(15, {0}, Gib), {morphFlag(15, 1)});
    // Here one drive stays and one is new. The chunk of drive 0 keeps the start 0 of a member that
    // is not placed, while drive 1 gets a real start; both carry the size of the source.
    Planned mirrored = plan(migrateLine(0, {"1024", "1", "0", "0", "0", "1"}), mirror);
    EXPECT_EQ(mirrored.run.exitCode, 0) << mirrored.run.out;
    ASSERT_EQ(mirrored.specs.size(), 1u);
    ASSERT_EQ(mirrored.specs[0].chunks.size(), 2u);
    EXPECT_EQ(mirrored.specs[0].chunks[0].start, 0u);
    EXPECT_EQ(mirrored.specs[0].chunks[1].start, 2048u);
    for (const ChunkSpec& chunk : mirrored.specs[0].chunks)
        EXPECT_EQ(chunk.size, Gib);

    // One block short once rounded to 128 blocks.
    mirror.change = [](TestAdapter& controller, std::vector<HardDrive*>& drives, auto&) {
        // Reserves so much at the end of the drives that drive 1 has Gib - 1 blocks left behind
        // block 2048. Rounding down to 128 blocks makes that Gib - 128, too little for the copy.
        // The reserve is worked out from the drive's real size, so it holds if the tree's drive
        // size changes.
        controller.setReservedInEnd(static_cast<uint32_t>(drives[1]->getSize() - 2048 - Gib + 1));
    };
    Planned shortOfSpace = plan(migrateLine(0, {"1024", "1", "0", "0", "0", "1"}), mirror);
    EXPECT_EQ(shortOfSpace.run.exitCode, 2);
    // The text is counted, because the shortage must not be reported a second time on the way out.
    EXPECT_EQ(occurrences(shortOfSpace.run.out, "Not enough available space.\n"), 1u) << shortOfSpace.run.out;
    EXPECT_TRUE(shortOfSpace.specs.empty());
}

// Drive 0 holds, in order, a chunk of logical drive 1 from the start of
// the usable area, the source's chunk, a free gigabyte, a chunk of
// logical drive 2 and the free rest; drive 1 holds only the source's
// chunk; drive 2 is empty.
TEST(ModifyMigrate, ASourceChunkBetweenTwoOthersOffersTheRegionBetweenThem)
{
    MigrateTree t;
    // The target keeps level 0 and grows, so this one expansion flag is enough and no flag for a
    // pair of levels is needed.
    t.flags = {{29, 1}};
    t.logical = {logicalOf(0, {0, 1}, 2 * Gib), logicalOf(0, {0}, Gib), logicalOf(0, {0}, Gib)};
    // logicalOf puts all chunks at block 2048, so the starts on drive 0 are set again: logical
    // drive 1 at 2048, the source one Gib later, a gap of one Gib, then logical drive 2 at 2048 +
    // 3 * Gib. The free rest begins at 2048 + 4 * Gib.
    t.logical[0].members = {{0, 2048 + Gib}, {1, 2048}};
    t.logical[1].number = 1;
    t.logical[1].members = {{0, 2048}};
    t.logical[2].number = 2;
    t.logical[2].members = {{0, 2048 + 3 * Gib}};
    // The target has three drives, so 6144 MB is 2 Gib on each. On drive 0 the source's chunk and
    // the gap behind it make exactly that, and the start stays at 2048 + Gib. 12288 MB is 4 Gib on
    // each and no longer fits there, so the chunk moves behind logical drive 2. Drive 1 has no
    // neighbours and starts at 2048 in all three rows.
    struct Row {
        const char* size;
        unsigned long long drive0, drive1, drive2; // starts
    } const rows[] = {
        // Two gigabytes each: the region between the neighbours holds it.
        {"6144", 2048 + Gib, 2048, 2048},
        // Four: more than the region, so the free extent that holds it.
        {"12288", 2048 + 4 * Gib, 2048, 2048},
        // MAX: the largest free extent is longer than the region.
        {"MAX", 2048 + 4 * Gib, 2048, 2048},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        Planned planned = plan(migrateLine(0, {row.size, "0", "0", "0", "0", "1", "0", "2"}), t);
        EXPECT_EQ(planned.run.exitCode, 0) << planned.run.out;
        ASSERT_EQ(planned.specs.size(), 1u) << planned.run.out;
        const std::vector<ChunkSpec>& chunks = planned.specs[0].chunks;
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].start, row.drive0);
        EXPECT_EQ(chunks[1].start, row.drive1);
        EXPECT_EQ(chunks[2].start, row.drive2);
    }
}

// MODIFY without arguments prints its usage, and the text depends on the controllers found. The
// first family is shown the FROM ... TO form and no ARRAY form. The second is not offered
// Init_Priority, which it refuses in the grammar test as well.
TEST(ModifyMigrate, HelpByFamily)
{
    StateWorld world;
    RunResult first = world.run({"veldran", "MODIFY"}, migrateTree(MigrateTree()));
    EXPECT_TRUE(has(first.out, " Usage: MODIFY <Controller#> FROM <LogicalDrive#>\n"
                               "               TO [Options] <Size> <RAID#> <Channel# ID#> [Channel# ID#] ... "
                               "[noprompt] [nologs]\n"))
        << first.out;
    EXPECT_TRUE(has(first.out, "    Init_Priority <PRIORITY>: Initialization Priority for modification.\n"));
    EXPECT_FALSE(has(first.out, "ARRAY")) << first.out;
    // The same world is run again with another tree, and the second result is read on its own.
    RunResult second = world.run({"veldran", "MODIFY"}, migrateTree(secondFamily()));
    EXPECT_TRUE(has(second.out, " Example: MODIFY 1 FROM 0 TO stripesize 16 1024 1 0 0 0 1\n")) << second.out;
    EXPECT_TRUE(has(second.out, "0, 1, 10 and 5 are supported.\n")) << second.out;
    EXPECT_FALSE(has(second.out, "Init_Priority")) << second.out;
    EXPECT_FALSE(has(second.out, "EXPAND")) << second.out;
}

TEST(ModifyMigrate, DebugLinesFollowThePlanning)
{
    StateWorld world;
    std::vector<std::string> words = migrateLine(0, {"3000", "5", "0", "0", "0", "1", "0", "2", "0", "3"});
    // The program name is the one thing this request changes in the words of migrateLine. Under it
    // the planning writes its steps to the error output, where the test looks for them.
    words[0] = "veldran-trimb7";
    RunResult run = world.run(words, migrateTree(withFlags({{30, 1}})));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The steps fit together: 3000 MB of RAID 5 over four drives is 3000 / 3 = 1000 MB on each,
    // 4000 MB in all. 1000 MB is 2048000 sectors, and from sector 2048 they end at 2050048, the
    // first sector after the chunk. Drive 0,3 is the one added, and 0,0 is shared by source and
    // target.
    for (const char* line : {"Loaded segment: 0,3\n", "Source and target are NOT disjoint (0,0)\n",
                             "cycle size=1048576,table row=4,1,3\n",
                             "size = 3000 MB, segment size = 1000 MB, segment size*drives = 4000 MB\n",
                             "aligned segment size = 1000 MB\n",
                             "Start sector = 2048, Number sectors = 2048000, End sector = 2050048\n"})
        EXPECT_TRUE(has(run.err, line)) << line << run.err;
}

// Unlike the volume split off a mirror, this one goes to a drive outside the source, so its chunk
// is placed like any new one, with a real start and size.
TEST(ModifyMigrate, ASimpleVolumeTargetKeepsTheDescription)
{
    MigrateTree t = sourceOf(logicalOf(0, {0, 1}, 2 * Gib), {morphFlag(0, 15)});
    t.change = [](TestAdapter&, auto&, std::vector<LogicalDrive*>& l) {
        l[0]->readCacheMode = LD_CACHE_OFF;
    };
    // The source holds 2048 MB on two drives, and the volume has to take all of it on drive 3
    // alone, hence the 2 * Gib in one chunk below.
    Planned planned = plan(migrateLine(0, {"INIT_PRIORITY", "low", "2048", "volume", "0", "3"}), t);
    EXPECT_EQ(planned.run.exitCode, 0) << planned.run.out;
    ASSERT_EQ(planned.specs.size(), 1u) << planned.run.out;
    const LogicalDriveSpec& spec = planned.specs[0];
    EXPECT_STREQ(spec.name, "Data 0");
    EXPECT_EQ(spec.raidLevel, 15);
    EXPECT_EQ(spec.readCache, 1);
    EXPECT_EQ(spec.taskPriority, 0);
    ASSERT_EQ(spec.chunks.size(), 1u);
    EXPECT_EQ(spec.chunks[0].deviceID, 3u);
    EXPECT_EQ(spec.chunks[0].start, 2048u);
    EXPECT_EQ(spec.chunks[0].size, 2 * Gib);
}
