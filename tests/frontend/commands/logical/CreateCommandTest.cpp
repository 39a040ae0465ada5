// CREATE LOGICALDRIVE through the entry over controllers built in code:
// its grammar and refusals, the sizing and placement of the segments, the
// texts of the controller's answers and the wait for the new drive's task.
#include "frontend/commands/logical/Create.h"
#include "frontend/commands/logical/PlanningCodeTexts.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/frontend/commands/ChangeCommandWorld.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Every test drives the command through world.run() and then reads what reached the fake
// controllers from ChangeRecord::current(). That record is shared by the whole program, so a test
// that runs several commands must clear it between them or count the creations of all of them.
class CreateCommand : public testing::Test {
protected:
    // Without this a test would see creations, planned answers and polls left by the test before
    // it, and its result would depend on the order of the tests.
    void SetUp() override { ChangeRecord::current().clear(); }
    ChangeRecord& record() { return ChangeRecord::current(); }

    // Puts the arguments between the fixed command words and a closing "noprompt", so {"100", "1",
    // "0,0", "0,1"} runs as "veldran CREATE 1 LOGICALDRIVE 100 1 0,0 0,1 noprompt". It does not
    // clear the record; callers that look at created.back() or at counts do that themselves.
    RunResult create(std::vector<std::string> args, const TreeBuilder& builder)
    {
        std::vector<std::string> words = {"veldran", "CREATE", "1", "LOGICALDRIVE"};
        words.insert(words.end(), args.begin(), args.end());
        words.push_back("noprompt");
        return world.run(words, builder);
    }

    World world;
};

// Gives a builder, not a tree: the controller is added only when the builder is called. The change
// runs after the controller is set up, so its settings override the defaults.
TreeBuilder firstFamily(unsigned drives = 4, const std::function<void(RecordingAdapter&)>& change = {})
{
    // Captures by value because the builder outlives this call; references to the parameters would
    // dangle by the time it runs.
    return [=](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, false, drives);
        if (change)
            change(*controller);
    };
}

// The same as firstFamily() but for the true flag given to addChangeController(), which is what
// the rows marked "second" rely on.
TreeBuilder secondFamily(unsigned drives = 4, const std::function<void(RecordingAdapter&)>& change = {})
{
    return [=](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, true, drives);
        if (change)
            change(*controller);
    };
}

} // namespace

// Each row is one complete command line, run against a newly built controller. Neighbouring rows
// often differ in one thing, so that a failure points at a single rule.
TEST_F(CreateCommand, GrammarAndRefusals)
{
    // The number of creations is not a column: it follows from exitCode, one for 0 and none for
    // any other value.
    struct Case {
        bool second;
        std::vector<std::string> args;
        int exitCode;
        const char* text;
    };
    // Option order counts: NAME before STRIPESIZE is refused, the reverse is accepted. A drive may
    // be written as one word, "0,1", or as two, "0" "1", so {"100", "0", "0", "0", "0", "1"} is
    // 100 MB of RAID 0 over drives 0,0 and 0,1. The names of 16 and 17 letters sit on either side
    // of the length limit. Refusals end with 2 or 3, and which one is part of what a row fixes.
    const Case cases[] = {
        {false, {"MAX", "5", "0,0", "0,1", "0,2"}, 0, "Creating logical device: LogicalDrv 0\n"},
        {false, {"MAX", "5", "0,0", "0,0", "0,1"}, 3, "\nCannot use a drive multiple times in one logical device!\n"},
        {false, {"0", "1", "0", "0", "0", "1"}, 3, "Invalid arguments."},
        {false, {"12ab", "1", "0", "0", "0", "1"}, 3, "Invalid arguments."},
        {false, {"NAME", "LD1", "STRIPESIZE", "64", "100", "0", "0", "0", "0", "1"}, 3, "Invalid arguments."},
        {false, {"STRIPESIZE", "64", "NAME", "LD1", "100", "0", "0", "0", "0", "1"}, 0, "Creating logical device: LD1\n"},
        {false, {"NAME", "ABCDEFGHIJKLMNOP", "100", "1", "0,0", "0,1"}, 0, "Creating logical device: ABCDEFGHIJKLMNOP\n"},
        {false, {"NAME", "ABCDEFGHIJKLMNOPQ", "100", "1", "0,0", "0,1"}, 3,
         "\nLogical device name must be no more than 16 characters\n"},
        {false, {"NAME", "   ", "100", "1", "0,0", "0,1"}, 0,
         "\nLogical device name cannot be blank. Default name LogicalDrv 0 will be assigned.\n"},
        {false, {"NAME", "LD1", "PRIORITY", "HIGH", "100", "1", "0,0", "0,1"}, 0, "Creating logical device: LD1\n"},
        {false, {"PRIORITY", "URGENT", "100", "1", "0,0", "0,1"}, 3, "Valid inputs are HIGH, MED, or LOW.\n"},
        {false, {"METHOD", "DEFAULT", "100", "1", "0,0", "0,1"}, 3, "\nInvalid Initialization Method input.\n"},
        {false, {"LEGS", "1", "100", "5", "0,0", "0,1", "0,2"}, 3, "Invalid arguments."},
        {false, {"LEGS", "2", "100", "5", "0,0", "0,1", "0,2"}, 0, "Creating logical device"},
        {false, {"STRIPESIZE", "8", "100", "0", "0,0", "0,1"}, 2,
         "The selected Stripe Size is not supported by this controller.\n"},
        {false, {"STRIPESIZE", "48", "100", "0", "0,0", "0,1"}, 3, "Invalid arguments."},
        {false, {"100", "5E", "0,0", "0,1", "0,2"}, 2, "The selected RAID level is not supported"},
        {false, {"100", "00", "0,0", "0,1"}, 2, "The selected RAID level is not supported"},
        {false, {"100", "volume", "0,0"}, 0, "Creating logical device"},
        {false, {"RCACHE", "RON", "WCACHE", "WBB", "100", "1", "0,0", "0,1"}, 0, "Creating logical device"},
        {false, {"RCACHE", "ON", "100", "1", "0,0", "0,1"}, 3, "\nInvalid read cache mode input.\n"},
        {false, {"TEMBRAWRITEPOLICY", "WB", "TEMBRAWRITECACHE", "ION", "100", "1", "0,0", "0,1"}, 3,
         "Controller 1 does not support Tembra write cache.\n"},
        {false, {"100", "1", "ARRAY", "0"}, 3, "Specified controller does not support the command option - ARRAY.\n"},
        {false, {"19", "1", "0,0", "0,1"}, 2, "Requested logical device size is too small.\n"},
        {false, {"100", "1", "0,0", "0,1", "0,2"}, 2,
         "The requested RAID level cannot contain more than 2 segments; you have selected 3.\n"},
        {false, {"100", "1", "0,0", "0,9"}, 2, "A selected device is not available for use.\n"},
        {false, {"100"}, 3, "Invalid arguments."},
        {true, {"NOINIT", "100", "1", "0,0", "0,1"}, 2,
         "Specified controller does not support the command option - NOINIT.\n"},
        {true, {"LEGS", "2", "100", "5", "0,0", "0,1", "0,2"}, 2, "The LEGS option is invalid for this raid level. \n"},
        {true, {"100", "1", "ARRAY", "3"}, 3, "The array specified does not exist.\n"},
        {true, {"STRIPESIZE", "4", "100", "0", "0,0"}, 2, "The selected Stripe Size is not supported"},
        {true, {"METHOD", "CLEAR", "100", "5", "0,0", "0,1", "0,2"}, 3, "\nInvalid Initialization Method input.\n"},
        {true, {"SSDOVERPROVISIONINGOPTIMIZATION", "ENABLE", "100", "0", "0,0"}, 2,
         "Specified controller does not support the command option - ENABLE.\n"},
        {true, {"100", "0", "0,0"}, 0, "Creating logical device: LogicalDrv 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The count at the end of the loop must cover this row's command alone.
        record().clear();
        RunResult run = create(c.args, c.second ? secondFamily() : firstFamily());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        // Looks for the text anywhere in the output, which is why some rows give only the
        // beginning of a message.
        EXPECT_TRUE(contains(run.out, c.text)) << run.out;
        // A refusal has to come before the controller is asked: printing the right text while
        // still creating the drive would fail here.
        EXPECT_EQ(record().created.size(), c.exitCode == 0 ? 1u : 0u);
    }

    // The back end's largest drive count for the level.
    RunResult many = create({"100", "5", "0,0", "0,1", "0,2", "0,3"},
                            firstFamily(4, [](RecordingAdapter& c) { c.maxRaid5Members = 3; }));
    // The limit is lowered to 3 so that four drives are one too many. The message must carry the
    // controller's own limit and the number of drives given.
    EXPECT_EQ(many.exitCode, 2);
    EXPECT_TRUE(contains(many.out, "The requested RAID level cannot contain more than 3 segments; you have selected 4.\n"));

    // The write policy needs write caching switched on before it, even where
    // the controller has SSD write caching.
    auto tembraWrite = firstFamily(4, [](RecordingAdapter& c) { c.setFeature(featTembraWriteCacheSupport, 1); });
    // The same two options and values are used in both runs and only their order changes, so the
    // refusal here can come only from the order.
    RunResult early = create({"TEMBRAWRITEPOLICY", "WB", "TEMBRAWRITECACHE", "ION", "100", "1", "0,0", "0,1"}, tembraWrite);
    EXPECT_EQ(early.exitCode, 3);
    EXPECT_TRUE(contains(early.out, "Controller 1 does not support Tembra write cache.\n"));
    record().clear();
    RunResult late = create({"TEMBRAWRITECACHE", "ION", "TEMBRAWRITEPOLICY", "WB", "100", "1", "0,0", "0,1"}, tembraWrite);
    // Stops the test on failure, since back() on an empty list is undefined.
    ASSERT_EQ(late.exitCode, 0) << late.out;
    // ION reaches the controller as 2 and WB as 1.
    EXPECT_EQ(record().created.back().ssdWriteCache, 2);
    EXPECT_EQ(record().created.back().ssdWritePolicy, 1);
}

// Follows one command with many options down to the fields of the specification, so that a value
// put in the wrong field, or lost on the way, is noticed.
TEST_F(CreateCommand, WritesTheDescriptionTheControllerIsAskedFor)
{
    // The three drives are written in mixed forms on purpose: "0" "0", then "0,1", then "0" "2".
    // The parser has to decide at each drive whether one word or two belong to it.
    RunResult run = create({"STRIPESIZE", "128", "NAME", "Data", "PRIORITY", "LOW", "METHOD", "CLEAR", "RCACHE",
                            "ROFF", "1000", "5", "0", "0", "0,1", "0", "2"},
                           firstFamily());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(record().created.size(), 1u);
    // A reference into the record's list: it holds only until the record is cleared or another
    // creation is added.
    const LogicalDriveSpec& spec = record().created.front();
    EXPECT_STREQ(spec.name, "Data");
    EXPECT_EQ(spec.raidLevel, 5);
    EXPECT_EQ(spec.stripeSize, 128);
    // The words become numbers here: LOW is 0, CLEAR is 1 and ROFF is 1.
    EXPECT_EQ(spec.taskPriority, 0);
    EXPECT_EQ(spec.initMethod, 1);
    EXPECT_EQ(spec.readCache, 1);
    // The command gives no WCACHE, so 2 is the value used when the option is left out.
    EXPECT_EQ(spec.writeCache, 2);
    // Verification is requested although no option on the command line mentions it.
    EXPECT_TRUE(record().createVerify);
    // 1000 MB is 2048000 blocks; divided by the two data stripes of a three-drive RAID 5 that
    // makes 1024000 blocks on each drive. The count is asserted first because chunks[1] is read
    // below.
    ASSERT_EQ(spec.chunks.size(), 3u);
    // 1000 MB over three drives: two data stripes a cycle, 1024000 blocks a
    // drive, from the first block after the reserved area.
    for (const ChunkSpec& chunk : spec.chunks) {
        EXPECT_EQ(chunk.start, 2048u);
        EXPECT_EQ(chunk.size, 1024000u);
    }
    // The middle drive is the one written as a single word, so this shows that the mixed forms
    // were split at the right places.
    EXPECT_EQ(spec.chunks[1].deviceID, 1u);
}

// Calls planSegments() directly, with no controller or command line. The function returns a code
// and writes its results, the segment size and the possibly changed leg count, back into the plan
// it is given.
TEST_F(CreateCommand, SegmentPlansByLevel)
{
    // segment is compared only when code is 0, legsAfter in every row, and the output only where
    // maximumStripe is not 0.
    struct Case {
        int level;
        unsigned drives;
        int legs;
        int stripe;
        uint64_t megabytes;
        bool second;
        int code;
        uint64_t segment; // blocks
        int legsAfter;
        int maximumStripe;
    };
    // The segment is the size divided by the data drives. Level 9 with 6 drives: 300 MB is 614400
    // blocks, the legs go from 2 to 3, and each drive gets 204800. Level 11 with 9 drives in 3
    // legs has two data drives a leg: 1228800 / 6 = 204800. Level 13 rounds up: 2048000 / 3 is
    // about 682667 and becomes 683008, so the parts together hold slightly more than was asked. A
    // single drive at level 0 passes only with the second family.
    const Case cases[] = {
        {5, 33, 2, 256, 100, false, 1, 0, 2, 0},
        {16, 3, 2, 256, 100, false, 1, 0, 2, 0},
        {16, 18, 2, 256, 100, true, 1, 0, 2, 0},
        {16, 16, 2, 1024, 100, false, 5, 0, 2, 64},
        {9, 6, 2, 256, 300, false, 0, 204800, 3, 0},
        {9, 5, 2, 256, 300, false, 1, 0, 2, 0},
        {11, 9, 2, 256, 100, false, 1, 0, 2, 0},
        {11, 9, 3, 256, 600, false, 0, 204800, 3, 0},
        {0, 2, 2, 256, 1000, false, 0, 1024000, 2, 0},
        {0, 1, 2, 256, 1000, true, 0, 2048000, 2, 0},
        {0, 1, 2, 256, 1000, false, 1, 0, 2, 0},
        {5, 3, 2, 256, 1000, false, 0, 1024000, 2, 0},
        {1, 2, 2, 16, 1, false, 0, 2048, 2, 0},
        {1, 2, 2, 16, 0, false, 0, 0, 2, 0},
        {18, 6, 2, 256, 400, false, 0, 204800, 2, 0},
        {19, 8, 2, 256, 400, false, 0, 204800, 2, 0},
        {7, 4, 2, 256, 200, false, 0, 204800, 2, 0},
        // A spanned volume's members share the size, each part aligned.
        {13, 2, 2, 256, 10240, false, 0, 10485760, 2, 0},
        {13, 3, 2, 256, 1000, false, 0, 683008, 2, 0},
        {13, 2, 2, 256, 0, false, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " drives " << c.drives);
        // Made anew for each row because planSegments() changes it; a leg count raised by one row
        // would otherwise reach the next.
        SegmentPlan plan;
        plan.level = c.level;
        plan.driveCount = c.drives;
        plan.legCount = c.legs;
        plan.stripeSizeKb = c.stripe;
        // There are 2048 blocks of 512 bytes in a megabyte, so 100 MB becomes 204800.
        plan.sizeBlocks = c.megabytes * 2048;
        plan.secondFamily = c.second;
        // The capture is closed right after the call, before any check, so that it holds only what
        // planSegments() prints and the next row can open its own.
        testing::internal::CaptureStdout();
        const int code = Create::planSegments(plan);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code);
        if (code == 0) {
            EXPECT_EQ(plan.segmentBlocks, c.segment);
        }
        // Checked for refused plans too: five drives at level 9 return 1 and must leave the leg
        // count at 2.
        EXPECT_EQ(plan.legCount, c.legsAfter);
        if (c.maximumStripe != 0) {
            EXPECT_EQ(out, "The maximum stripe size allowed for the selected configuration is " +
                               std::to_string(c.maximumStripe) + "k.\n");
        }
    }
    // Only the sum is fixed here, not how the 128 is divided between parity and data.
    CycleRow row{0, 0, 0};
    Create::get_raid6_params(row, 16, 16);
    EXPECT_EQ(row.parity + row.data, 128u);
    // Filled with 7 rather than 0, so that a row left alone can be told from one that was reset to
    // zero.
    row = CycleRow{7, 7, 7};
    Create::get_raid5_params(row, 40, 5);
    EXPECT_EQ(row.count, 7u) << "an unmatched count leaves the row";
}

// Checks which leg each drive joins, through the group number of its chunk, and where on the drive
// each segment begins.
TEST_F(CreateCommand, PlacesSegmentsOnTheDrives)
{
    // Six RAID 10 drives, three in each of two enclosures: three legs, each
    // with one drive of each enclosure.
    TreeBuilder enclosures = [](System& system) {
        // The closing list gives the enclosure of each drive in turn: drives 0 to 2 are in
        // enclosure 0, drives 3 to 5 in enclosure 1.
        addChangeController(system, 0, false, 6, 4194304, {0, 0, 0, 1, 1, 1});
    };
    // Asks for two legs, yet the groups below number three: six drives are paired into legs of two
    // whatever LEGS says here.
    RunResult run = create({"LEGS", "2", "300", "10", "0,0", "0,1", "0,2", "0,3", "0,4", "0,5"}, enclosures);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<uint64_t> groups;
    for (const ChunkSpec& chunk : record().created.back().chunks)
        groups.push_back(chunk.group);
    // Drives 0 and 3 share group 2, drives 1 and 4 group 1, drives 2 and 5 group 0. Each pair
    // spans both enclosures, so losing one enclosure still leaves a drive in every leg.
    EXPECT_EQ(groups, (std::vector<uint64_t>{2, 1, 0, 2, 1, 0}));

    // In one enclosure the legs follow the list.
    record().clear();
    run = create({"300", "10", "0,0", "0,1", "0,2", "0,3", "0,4", "0,5"}, firstFamily(6));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    groups.clear();
    for (const ChunkSpec& chunk : record().created.back().chunks)
        groups.push_back(chunk.group);
    // With no second enclosure to spread over, neighbours in the list are paired: 0 with 1, 2 with
    // 3, 4 with 5.
    EXPECT_EQ(groups, (std::vector<uint64_t>{0, 0, 1, 1, 2, 2}));

    // MAX on drives of unequal free space takes the smaller whole megabytes,
    // after the existing logical drive's segment on drive 0.
    record().clear();
    run = create({"MAX", "1", "0,0", "0,1"}, [](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, false, 2, 4194304);
        // Makes drive 1 the one that decides. After the 2048 reserved blocks it has 2997952 left,
        // which is 1463 whole megabytes, or 2996224 blocks. Drive 0 has more than that free even
        // behind the old segment.
        controller->getHardDrive(1)->setSize(3000000);
        // Takes number 0 as well as space on drive 0, which is why the new drive is named
        // LogicalDrv 1.
        addLogicalDrive(controller, 0, 0, 1, 1024000, "Old");
    });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const LogicalDriveSpec& max = record().created.back();
    // The two chunks may start at different blocks, but their sizes must be equal: drive 0 begins
    // behind the reserved area and the old segment, drive 1 right behind the reserved area.
    EXPECT_EQ(max.chunks[0].start, 2048u + 1024000u);
    EXPECT_EQ(max.chunks[1].start, 2048u);
    EXPECT_EQ(max.chunks[0].size, 2996224u);
    EXPECT_EQ(max.chunks[1].size, 2996224u);
    EXPECT_TRUE(contains(run.out, "Creating logical device: LogicalDrv 1\n")) << "the lowest free number";
}

// The limit of 2097151 MB is 4294965248 blocks, the largest whole number of megabytes below 2^32
// blocks; one megabyte more would reach 2^32 exactly.
TEST_F(CreateCommand, HoldsToThirtyTwoBitAddressing)
{
    auto big = [](System& system) {
        // Each drive has 2^33 blocks, 4 TB, so one drive alone exceeds the limit and free space
        // cannot be what holds the size down.
        RecordingAdapter* controller = addChangeController(system, 0, false, 4, 8589934592ULL);
        controller->setFeature(feat64BitLBA, 0);
    };
    RunResult run = create({"MAX", "0", "0,0", "0,1", "0,2", "0,3"}, big);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The division comes first and drops the remainder: 2097151 / 4 is 524287 MB a drive, so the
    // four segments together come to 2097148 MB, just under the limit.
    for (const ChunkSpec& chunk : record().created.back().chunks)
        EXPECT_EQ(chunk.size, (2097151u / 4) * 2048u);
    // An explicit size over the limit is refused, whereas MAX above was quietly reduced to fit.
    run = create({"2200000", "0", "0,0", "0,1", "0,2", "0,3"}, big);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(contains(run.out, "Size specified is larger than the maximum logical device size of 2097151 MB.\n"));

    // MAXMBR asks for 2097151 MB.
    record().clear();
    run = create({"MAXMBR", "0", "0,0"}, [](System& system) { addChangeController(system, 0, true, 1, 8589934592ULL); });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The ULL suffix is needed, because 2097151 * 2048 does not fit in a 32-bit int.
    EXPECT_EQ(record().created.back().usableBlocks, 2097151ULL * 2048);
}

// The request is an ordinary two-drive RAID 1, so whatever refuses it must be the state that the
// row puts the controller in.
TEST_F(CreateCommand, RefusesControllersInModesWithoutCreation)
{
    struct Case {
        std::function<void(RecordingAdapter&)> change;
        const char* text;
    };
    // The first three rows switch on a feature together with the mode or state that goes with it.
    // The last sets the limit to 0, so even the first logical drive is one too many.
    const Case cases[] = {
        {[](RecordingAdapter& c) { c.setFeature(featHBAMode, 1); c.setMode(2); },
         "The operation is not allowed as the controller mode is set to HBA.\n"},
        {[](RecordingAdapter& c) { c.setFeature(featDDRCachePreservation, 1); c.setDdrCacheState(1); },
         "Create operation is not allowed because the controller is in the preserved state.\n"},
        {[](RecordingAdapter& c) { c.setFeature(featSimpleVolumeMode, 1); c.setMode(1); },
         "Create operation is not allowed because the controller is in Auto Volume mode. \n"},
        {[](RecordingAdapter& c) { c.setTopLevelLimit(0); },
         "Cannot create another logical device. Logical device limit (0) has been reached.\n"},
    };
    for (const Case& c : cases) {
        RunResult run = create({"100", "1", "0,0", "0,1"}, firstFamily(4, c.change));
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_TRUE(contains(run.out, c.text)) << run.out;
    }
    // The record is not cleared inside the loop, so this single check covers all the rows.
    EXPECT_TRUE(record().created.empty());
}

// Here the command is valid and reaches the controller, which then answers with a failure. The API
// code in that answer chooses both the text and the exit code.
TEST_F(CreateCommand, ReportsTheControllersAnswers)
{
    struct Case {
        int api;
        int exitCode;
        const char* text;
    };
    // Code 995 stands apart: the controller's result is a failure, but it concerns only the name,
    // and the command still ends with 0.
    const Case cases[] = {
        {1067, 2, "The stripe size specified is not supported.\n"},
        {6, 2, "create operation is already running on another Logical. \n"},
        {995, 0, "Logical drive is initializing. Unable to set name. \n"},
        {1068, 2, "The raid level specified is not supported by the array.\n"},
    };
    for (const Case& c : cases) {
        record().clear();
        // Set after the clearing and before the run, which has to find it. The result is the same
        // -5 in every row; only APIReturnCode differs.
        record().createResult = Ret(-5);
        record().createResult.APIReturnCode = c.api;
        RunResult run = create({"100", "1", "0,0", "0,1"}, firstFamily());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(contains(run.out, c.text)) << run.out;
    }
    record().clear();
    record().createResult = Ret(-5);
    // A code without a text of its own falls to the general message and exit code 1, not the 2 of
    // most of the known answers.
    record().createResult.APIReturnCode = 12;
    RunResult failed = create({"100", "1", "0,0", "0,1"}, firstFamily());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(contains(failed.out, "\nCommand failed.\n"));
}

// With SYNC the command has two results to choose from, that of the creation and that of the last
// poll. The exit code must come from the creation.
TEST_F(CreateCommand, SyncWaitsForTheTaskAndKeepsTheCreationsResult)
{
    TreeBuilder withDrive = [](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, false, 4);
        // Occupies two of the four drives; the commands below use the other two.
        addLogicalDrive(controller, 0, 1, 2, 1024000, "Old");
    };
    Progress building(static_cast<EnumTaskType>(1), 0, static_cast<EnumTaskState>(2), 10);
    Progress done(static_cast<EnumTaskType>(1), 0, static_cast<EnumTaskState>(3), 100);
    // Paired below with the finished progress, so the wait ends on a poll that itself reports
    // failure.
    Ret failedPoll(-5);
    failedPoll.APIReturnCode = 12;
    // The answers are handed out one for each poll: two that show the task still running, then the
    // failed one that ends the wait.
    record().progress = {{Ret(0), building}, {Ret(0), building}, {failedPoll, done}};
    RunResult run = create({"SYNC", "100", "1", "0,2", "0,3"}, withDrive);
    // The last poll failed; the command reports the creation.
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "\nCommand completed successfully.\n"));
    // Exactly three: fewer would mean that the wait gave up early, more that it went on after the
    // task had ended.
    EXPECT_EQ(record().polls, 3u);
    EXPECT_EQ(record().created.size(), 1u);

    // A creation the controller refused has no task to wait for.
    record().clear();
    // A running task is on offer, so zero polls below means that the command did not ask, not that
    // there was nothing to find.
    record().progress = {{Ret(0), building}};
    record().createResult = Ret(-5);
    record().createResult.APIReturnCode = 12;
    RunResult refused = create({"SYNC", "100", "1", "0,2", "0,3"}, withDrive);
    // The same exit code that answer 12 gives without SYNC.
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_EQ(record().polls, 0u);
}

// Checks the number sent as initMethod, which depends on the option, the RAID level and the
// controller family together.
TEST_F(CreateCommand, InitialisationMethods)
{
    struct Case {
        bool second;
        std::vector<std::string> args;
        int method;
    };
    // RAID 0 gets 3 with no option at all, the same value NOINIT gives RAID 5. In the first family
    // SKIP ends at 0, just as if no method had been named. In the second, BUILD gives 6 for RAID 5
    // but 0 for RAID 1, and DEFAULT on RAID 5 gives the same 6 as BUILD.
    const Case cases[] = {
        {false, {"100", "5", "0,0", "0,1", "0,2"}, 0},
        {false, {"NOINIT", "100", "5", "0,0", "0,1", "0,2"}, 3},
        {false, {"100", "0", "0,0", "0,1"}, 3},
        {false, {"METHOD", "QUICK", "100", "1", "0,0", "0,1"}, 2},
        {false, {"METHOD", "SKIP", "100", "5", "0,0", "0,1", "0,2"}, 0},
        {true, {"METHOD", "BUILD", "100", "5", "0,0", "0,1", "0,2"}, 6},
        {true, {"METHOD", "DEFAULT", "100", "5", "0,0", "0,1", "0,2"}, 6},
        {true, {"METHOD", "BUILD", "100", "1", "0,0", "0,1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        record().clear();
        // Applies to first-family rows only; the second family is built without a change.
        auto quick = [](RecordingAdapter& a) { a.setFeature(featQuickInit, 1); };
        RunResult run = create(c.args, c.second ? secondFamily(4) : firstFamily(4, quick));
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(record().created.back().initMethod, c.method);
    }
    // SKIP without the controller's no-build support is ignored, with the
    // recovery warning first.
    RunResult skip = create({"METHOD", "SKIP", "100", "5", "0,0", "0,1", "0,2"}, firstFamily());
    EXPECT_TRUE(contains(skip.out, "You have chosen not to initialize this logical device.\n"));
    EXPECT_TRUE(contains(skip.out, "\nInvalid Initialization Method, option ignored.\n"));
}

// A RAID volume is made of existing logical drives, so the numbers after RVOLUME are logical drive
// numbers and the command gives neither size nor level.
TEST_F(CreateCommand, RaidVolumesOverLogicalDrives)
{
    // Returns a builder with logical drives 0 and 1, where the level and mount point of the second
    // can be varied. The mount text is captured as a bare pointer, so it must outlive the builder;
    // the string literals passed here do.
    auto volumes = [](int secondLevel, const char* mount) {
        return [=](System& system) {
            RecordingAdapter* controller = addChangeController(system, 0, false, 4);
            addLogicalDrive(controller, 0, 1, 2, 102400, "A");
            RecordingLogicalDrive* b = addLogicalDrive(controller, 1, secondLevel, 2, 102400, "B");
            // "none" counts as not mounted; any path, such as "/srv" below, blocks the drive from
            // being used.
            b->unixmountpoint = mount;
        };
    };
    RunResult made = create({"RVOLUME", "0", "1"}, volumes(1, "none"));
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const LogicalDriveSpec& spec = record().created.back();
    // Two level 1 members give level 14; the level is derived from the members.
    EXPECT_EQ(spec.raidLevel, 14);
    ASSERT_EQ(spec.chunks.size(), 2u);
    // These chunks point at their members by logicalID, where chunks on physical drives use
    // deviceID.
    EXPECT_EQ(spec.chunks[0].logicalID, 0u);
    EXPECT_EQ(spec.chunks[1].logicalID, 1u);
    // Numbers 0 and 1 belong to the members, which stay in place, so the default name takes 2.
    EXPECT_STREQ(spec.name, "LogicalDrv 2");

    struct Case {
        std::vector<std::string> args;
        TreeBuilder builder;
        int exitCode;
        const char* text;
    };
    // Most rows change one thing from the accepted command above. A repeated member ends with 2,
    // unlike a repeated physical drive, which ends with 3. In the last row the tree has no logical
    // drives at all, yet the text is about the feature: support is checked before the members are
    // looked up.
    const Case cases[] = {
        {{"RVOLUME", "0", "1"}, volumes(5, "none"), 2, "The logical devices specified have different raid levels.\n"},
        {{"RVOLUME", "0", "1"}, volumes(1, "/srv"), 2, "Logical device #1 is mounted on /srv and cannot be altered.\n"},
        {{"RVOLUME", "0", "0"}, volumes(1, "none"), 2, "\nLogical device members of a raid volume must be distinct\n"},
        {{"RVOLUME", "0", "4"}, volumes(1, "none"), 2, "Logical device 4 does not exist.\n"},
        {{"RVOLUME", "0"}, volumes(1, "none"), 2, "Incorrect number of disks for the requested RAID type.\n"},
        {{"RVOLUME", "0", "1"},
         [](System& system) {
             addChangeController(system, 0, false, 4)->setFeature(featRaidVolume, 0);
         },
         2, "\nThe selected controller does not support raid volume creation.\n"},
    };
    for (const Case& c : cases) {
        // Traces the text rather than the arguments, because several rows share the same
        // arguments.
        SCOPED_TRACE(c.text);
        record().clear();
        RunResult run = create(c.args, c.builder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(contains(run.out, c.text)) << run.out;
        EXPECT_TRUE(record().created.empty());
    }
}

TEST_F(CreateCommand, HelpByFamily)
{
    // Calls world.run() directly, since create() would add a controller number and LOGICALDRIVE
    // and so no longer ask for help.
    RunResult both = world.run({"veldran", "CREATE"}, [](System& system) {
        addChangeController(system, 0, false, 1);
        addChangeController(system, 1, true, 1);
    });
    // Asking for help this way ends with 1, not 0.
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_TRUE(contains(both.out, " Usage: CREATE <Controller#> TEMBRA [Options] <Size> <RAID#> ARRAY <Array#>[noprompt] [nologs]\n"));
    EXPECT_TRUE(contains(both.out, "Some controllers do not support this parameter."));
    // With only the second family present the help is narrowed to it: JBOD is not mentioned and
    // the list of levels is shorter.
    RunResult second = world.run({"veldran", "CREATE"}, secondFamily());
    EXPECT_TRUE(contains(second.out, " Create a new logical device\n"));
    EXPECT_FALSE(contains(second.out, "JBOD"));
    EXPECT_TRUE(contains(second.out, "0, 1, 10 and 5 are supported."));
}

TEST_F(CreateCommand, SimpleVolumeTakesOneSegmentOfEachDrive)
{
    // Drive 0 has room before and after a logical drive's segment; the
    // volume takes the first segment that holds it, once.
    auto gaps = [](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, false, 2);
        // Built by hand rather than with addLogicalDrive(), so that its segment can be placed in
        // the middle of the drive.
        auto* old = new RecordingLogicalDrive(controller, nullptr, 0, 0, 0, 100000, 0);
        old->setName("Old");
        controller->addChild(old);
        // The segment starts at block 2000000 and is 100000 long. That leaves 1997952 blocks
        // before it, from 2048 on, which is ample for the 204800 asked for below.
        addSegment(controller->getHardDrive(0), old, 2000000, 100000, 0, 0, 1);
    };
    RunResult run = create({"100", "volume", "0,0"}, gaps);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const LogicalDriveSpec& spec = record().created.back();
    // Two gaps could hold the volume, so a search that did not stop at the first would give two
    // chunks here.
    ASSERT_EQ(spec.chunks.size(), 1u);
    EXPECT_EQ(spec.chunks[0].start, 2048u);
    EXPECT_EQ(spec.chunks[0].size, 204800u);
    EXPECT_EQ(spec.initMethod, 3);

    // Over two drives it is a spanned volume of one segment on each.
    record().clear();
    // Drive 0 still offers two gaps, but MAX must not use both: one chunk is expected from each
    // drive, and the level becomes 13.
    run = create({"MAX", "volume", "0,0", "0,1"}, gaps);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(record().created.back().raidLevel, 13);
    EXPECT_EQ(record().created.back().chunks.size(), 2u);
}

// The level typed is not always the level sent: the controller's features decide which variant is
// built, or whether the level is refused.
TEST_F(CreateCommand, LevelsByFeature)
{
    const std::vector<std::string> eight = {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7"};
    // Spreads 800 MB over the same eight drives each time, so that only the level and the
    // controller's settings differ between the runs.
    auto withLevel = [&](const char* level) {
        std::vector<std::string> args = {"800", level};
        args.insert(args.end(), eight.begin(), eight.end());
        return args;
    };
    // 60 is built as 60 Reed-Solomon where the controller has it, 6 as 6
    // Reed-Solomon likewise.
    RunResult rs = create(withLevel("60"), firstFamily(8, [](RecordingAdapter& c) {
        c.setFeature(featRaid60RS, 1);
    }));
    ASSERT_EQ(rs.exitCode, 0) << rs.out;
    // 60 is sent as 19 with the feature and as 17 without it; the command line is the same in both
    // cases.
    EXPECT_EQ(record().created.back().raidLevel, 19);
    RunResult plain = create(withLevel("60"), firstFamily(8));
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_EQ(record().created.back().raidLevel, 17);
    // Without the level's feature, and RAID 6 on the second family without
    // its support flag, the level is refused.
    RunResult missing = create(withLevel("6"), firstFamily(8, [](RecordingAdapter& c) {
        c.setFeature(featRaid6, 0);
    }));
    EXPECT_EQ(missing.exitCode, 2);
    RunResult second = create(withLevel("6"), secondFamily(8));
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The selected RAID level is not supported by this controller or this controller mode.\n"));
    // The same command as the refused one before it; the flag alone makes the difference.
    RunResult flagged = create(withLevel("6"), secondFamily(8, [](RecordingAdapter& c) { c.setRaid6QVGStatus(true); }));
    EXPECT_EQ(flagged.exitCode, 0) << flagged.out;
    // The record is never cleared in this test, so this counts it all: the two drives at level 60
    // and the flagged level 6, with nothing from the two refusals.
    EXPECT_EQ(record().created.size(), 3u);
}

// The planning codes that CREATE's specification pass and MODIFY's plan
// share print one text each: the codes MODIFY names are named for CREATE
// too, 7 carries the largest size, 18 prints nothing (its cause was
// printed), and a code without a text prints its number.
TEST(CreatePlanningCodes, PrintTheSharedTexts)
{
    // printed is the whole output, not a part of it, so an additional line or a missing line break
    // fails the row.
    struct Case {
        int code;
        const char* printed;
    };
    // The number in the fallback text is hexadecimal: code 20 prints as 0x14.
    const Case cases[] = {
        {2, "Not enough available space.\n"},
        {7, "Size specified is larger than the maximum logical device size of 2097151 MB.\n"},
        {9, "Invalid controller number.\n"},
        {13, "Cannot create a logical device with devices in different arrays.\n"},
        {14, "Cannot create a logical device with a mix of ready and configured devices.\n"},
        {15, "The number of devices specified cannot be different from the array device count.\n"},
        {17, "SSD overprovisioning optimization can only be enabled on the first logical device in the array.\n"},
        {18, ""},
        {19, "Cant create logical drives on devices other than physical drives\n"},
        {20, "Create error (0x14)\n"},
    };
    for (const Case& c : cases) {
        // Opened and closed once for each code. For 18 the captured text must be empty, which is
        // how its silence is checked.
        testing::internal::CaptureStdout();
        Frontend::printPlanningCodeText(c.code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.code;
    }
}
