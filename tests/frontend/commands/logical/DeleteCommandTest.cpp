// DELETE through the entry over controllers built in code: its argument
// rules, one, several and all logical drives, the mounted and
// reconfiguring refusals, the controllers that delete several at once,
// arrays and the SSD-cache device.
#include "RaidModel/Interface/objects/logical/Array.h"
#include "tests/frontend/commands/ChangeCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Runs DELETE on controller 1 against recording objects: what would be deleted ends up in the
// shared ChangeRecord, and results put there beforehand decide whether a deletion succeeds.
class DeleteCommand : public testing::Test {
protected:
    // The record outlives the fixture, so it is emptied before each test. Tests with several runs
    // clear it again wherever they compare a list for one run alone.
    void SetUp() override { ChangeRecord::current().clear(); }
    ChangeRecord& record() { return ChangeRecord::current(); }

    // `args` starts with the kind of object: {"ARRAY", "2"} runs as "veldran DELETE 1 ARRAY 2
    // noprompt".
    RunResult remove(std::vector<std::string> args, const TreeBuilder& builder)
    {
        std::vector<std::string> words = {"veldran", "DELETE", "1"};
        words.insert(words.end(), args.begin(), args.end());
        words.push_back("noprompt");
        return world.run(words, builder);
    }

    World world;
};

// Three logical drives (0, 1, 2) on a first-family controller; `change`
// adjusts the controller and its drives.
TreeBuilder threeDrives(const std::function<void(RecordingAdapter&, std::vector<RecordingLogicalDrive*>&)>& change = {},
                        bool second = false)
{
    // Copies `change` and `second`, since the builder is called after threeDrives has returned.
    return [=](System& system) {
        RecordingAdapter* controller = addChangeController(system, 0, second, 4);
        std::vector<RecordingLogicalDrive*> drives;
        for (unsigned long id = 0; id < 3; ++id) {
            // The number is also the position in `drives`, so a change can take drives[2] for
            // logical device 2. The names are LD0 to LD2.
            drives.push_back(addLogicalDrive(controller, id, 1, 2, 102400, ("LD" + std::to_string(id)).c_str()));
            drives.back()->setLastDriveInArray(true);
        }
        // Called once the drives exist, so a change can alter both them and the controller.
        if (change)
            change(*controller, drives);
    };
}

} // namespace

TEST_F(DeleteCommand, ArgumentRules)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // PRESERVEPARTITION is an argument error on this controller, but is accepted further down with
    // featDeleteContainerAll set and two drives listed. ARRAY takes exactly one word after it,
    // TEMBRA none, and the "0" after JBOD is half of a channel and device pair.
    const Case cases[] = {
        {{"LOGICALDRIVE"}, 3},
        {{"LOGICALDRIVE", "0", "PRESERVEPARTITION"}, 3},
        {{"LOGICALDRIVE", "0", "1", "PRESERVEPARTITION", "x"}, 3},
        {{"LOGICALDRIVE", "0", "x"}, 3},
        {{"LOGICALDRIVE", "ALL", "SOMETHING"}, 3},
        {{"ARRAY", "0", "1"}, 3},
        {{"ARRAY"}, 3},
        {{"TEMBRA", "1"}, 3},
        {{"JBOD", "0"}, 3},
        {{"DISK", "0"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(remove(c.args, threeDrives()).exitCode, c.exitCode);
    }
    // The record is not cleared inside the loop, so this one check covers all the rows.
    EXPECT_TRUE(record().deletedLogicalDrives.empty());
    // Calls world.run directly because remove() fixes the controller number at 1. The tree has no
    // controller 5, which gives its own exit code, 6.
    EXPECT_EQ(world.run({"veldran", "DELETE", "5", "JBOD", "0,0"}, threeDrives()).exitCode, 6);
}

TEST_F(DeleteCommand, DeletesOneSeveralAndAll)
{
    RunResult one = remove({"LOGICALDRIVE", "1"}, threeDrives());
    EXPECT_EQ(one.exitCode, 0) << one.out;
    EXPECT_TRUE(contains(one.out, "Deleting: logical device 1 (\"LD1\")\n"));
    EXPECT_TRUE(contains(one.err, "All data in logical device 1 will be lost.\n"));
    EXPECT_EQ(record().deletedLogicalDrives, (std::vector<unsigned long>{1}));

    record().clear();
    // Drive 7 is reported and skipped without spoiling the exit code, and the others are deleted
    // in the order typed, 2 before 0.
    RunResult several = remove({"LOGICALDRIVE", "2", "7", "0"}, threeDrives());
    EXPECT_EQ(several.exitCode, 0);
    EXPECT_TRUE(contains(several.err, "Logical device 7 does not exist.\n"));
    EXPECT_EQ(record().deletedLogicalDrives, (std::vector<unsigned long>{2, 0}));

    // ALL takes the drives below the top-level limit, in number order.
    record().clear();
    RunResult all = remove({"LOGICALDRIVE", "ALL"}, threeDrives([](RecordingAdapter& c, auto&) { c.setTopLevelLimit(2); }));
    EXPECT_EQ(all.exitCode, 0) << all.out;
    EXPECT_EQ(record().deletedLogicalDrives, (std::vector<unsigned long>{0, 1}));
    // The limit that was applied is written to the log file, not to the command's output.
    EXPECT_TRUE(contains(world.file("/var/log/QelmEvt.log"), "MaxToplevelVolumes : 2"));

    // A failed deletion ends the run at once.
    record().clear();
    // Must be set after clear(), which also resets the scripted results.
    record().deleteResult = Ret(-1);
    RunResult failed = remove({"LOGICALDRIVE", "0", "1"}, threeDrives());
    EXPECT_EQ(failed.exitCode, 1);
    // A deletion is recorded when it is attempted, even if it fails: 0 is listed, and the missing
    // 1 shows that the run stopped.
    EXPECT_EQ(record().deletedLogicalDrives, (std::vector<unsigned long>{0}));
}

TEST_F(DeleteCommand, RefusesMountedAndBusyDrives)
{
    // Both states are set in one tree, and each run below names just one of the two drives, so
    // each refusal has a single cause.
    auto states = [](RecordingAdapter&, std::vector<RecordingLogicalDrive*>& drives) {
        drives[0]->unixmountpoint = "/data";
        drives[1]->state = LD_STATE_RECONFIGURING;
    };
    RunResult mounted = remove({"LOGICALDRIVE", "0"}, threeDrives(states));
    EXPECT_EQ(mounted.exitCode, 2);
    EXPECT_TRUE(contains(mounted.err, "Logical device 0 is mounted on /data and cannot be deleted.\n"));
    RunResult busy = remove({"LOGICALDRIVE", "1"}, threeDrives(states));
    EXPECT_EQ(busy.exitCode, 2);
    EXPECT_TRUE(contains(busy.err, "Logical device 1 is reconfiguring and cannot be deleted.\n"));
    EXPECT_TRUE(record().deletedLogicalDrives.empty());

    // The second family deletes one at a time and refuses write-back drives.
    RunResult second = remove({"LOGICALDRIVE", "0", "1"}, threeDrives({}, true));
    // The request is refused as a whole: drive 0 is not deleted before the second number is
    // rejected.
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n"));
    auto writeBack = [](RecordingAdapter&, std::vector<RecordingLogicalDrive*>& drives) {
        drives[2]->writeCacheSetting = LD_CACHE_ON;
    };
    RunResult cached = remove({"LOGICALDRIVE", "2"}, threeDrives(writeBack, true));
    EXPECT_EQ(cached.exitCode, 2);
    EXPECT_TRUE(contains(cached.err, "Logical device 2 has write cache setting as write back and cannot be deleted.\n"));
    // Nothing was cleared since the start of the test, so this also covers the two runs on the
    // first family.
    EXPECT_TRUE(record().deletedLogicalDrives.empty());
}

TEST_F(DeleteCommand, ControllersThatDeleteSeveralAtOnce)
{
    // With this feature the drives go to the controller in one request, recorded in
    // multipleDeletes instead of deletedLogicalDrives.
    auto multiple = [](RecordingAdapter& c, auto&) { c.setFeature(featDeleteContainerAll, 1); };
    // The controller names the failed drives as 2, 0, but the messages are expected for 0 first
    // and then 2, so they do not follow the controller's order.
    record().notDeleted = {2, 0};
    record().deleteResult = Ret(-1);
    RunResult several = remove({"LOGICALDRIVE", "0", "2", "PRESERVEPARTITION"}, threeDrives(multiple));
    EXPECT_EQ(several.exitCode, 1);
    // With PRESERVEPARTITION the warning speaks of data alone; without it, as in the ALL run
    // below, it names the partitions too.
    EXPECT_TRUE(contains(several.out, "WARNING: All data on the logical devices will be deleted.\n"));
    EXPECT_TRUE(contains(several.out, "Could not delete logical device 0.\nCould not delete logical device 2.\n"));
    ASSERT_EQ(record().multipleDeletes.size(), 1u);
    EXPECT_EQ(record().multipleDeletes[0], (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(record().multipleForce, 1);

    record().clear();
    RunResult all = remove({"LOGICALDRIVE", "ALL"}, threeDrives(multiple));
    EXPECT_EQ(all.exitCode, 0) << all.out;
    EXPECT_TRUE(contains(all.out, "WARNING: All data and partitions on the logical devices will be deleted.\n"));
    ASSERT_EQ(record().multipleDeletes.size(), 1u);
    // ALL is sent as a flag with an empty list, not as the numbers 0, 1 and 2. The list by itself
    // must not be read as nothing to delete.
    EXPECT_TRUE(record().multipleDeletes[0].empty());
    EXPECT_TRUE(record().multipleAll);

    record().clear();
    // Drive 9 is the sole one named, so nothing is left to delete: the exit code is 1 and no
    // request goes out. Compare the unknown drive 7 above, where others remained and the exit code
    // was 0.
    RunResult missing = remove({"LOGICALDRIVE", "9"}, threeDrives(multiple));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "Logical device 9 does not exist.\n"));
    EXPECT_TRUE(record().multipleDeletes.empty());
}

TEST_F(DeleteCommand, ArraysOfTheSecondFamily)
{
    // The types are laid out so that the order of deletion differs from the order of the IDs: 0 is
    // data, 1 a split mirror and 2 the cache.
    auto arrays = [](RecordingAdapter& c, auto&) {
        const char* types[] = {"Data", "Split Mirror Set Backup", "Cache"};
        for (unsigned long id = 0; id < 3; ++id) {
            auto* array = new RecordingArray(&c, id, 1000);
            array->arrayType = types[id];
            c.addChild(array);
            c.addArray(array);
        }
    };
    // One of the results is a failure. It makes the exit code 1, yet deletions of all three arrays
    // are recorded.
    record().arrayResults = {Ret(0), Ret(-1)};
    RunResult all = remove({"ARRAY", "ALL"}, threeDrives(arrays, true));
    EXPECT_EQ(all.exitCode, 1) << all.out;
    EXPECT_EQ(record().deletedArrays, (std::vector<unsigned long>{2, 0, 1})) << "cache, data, then split mirrors";

    record().clear();
    RunResult one = remove({"ARRAY", "2"}, threeDrives(arrays, true));
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(record().deletedArrays, (std::vector<unsigned long>{2}));
    RunResult missing = remove({"ARRAY", "7"}, threeDrives(arrays, true));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(contains(missing.out, "The array ID specified does not exist.\n"));
    // Without `second` the controller is of the first family, where DELETE ARRAY is turned down
    // although the same arrays exist.
    RunResult first = remove({"ARRAY", "0"}, threeDrives(arrays));
    EXPECT_TRUE(contains(first.out, "Command not supported for this controller\n"));
}

TEST_F(DeleteCommand, TheSsdCacheDevice)
{
    struct Case {
        std::function<void(RecordingAdapter&, std::vector<RecordingLogicalDrive*>&)> change;
        int exitCode;
        const char* text;
    };
    // Gives the two things a deletion needs, the feature and a drive marked as the cache. The
    // later rows call it first and then add one obstacle each.
    auto tembra = [](RecordingAdapter& c, std::vector<RecordingLogicalDrive*>& drives) {
        c.setFeature(featTB3Supported, 1);
        drives[2]->isTembra = true;
    };
    // The rows go one step further each time: no feature, the feature but no device, a device with
    // its write cache on, a dirty device, and finally one that can be deleted.
    const Case cases[] = {
        {{}, 2, "The controller does not support Tembra \n"},
        {[](RecordingAdapter& c, auto&) { c.setFeature(featTB3Supported, 1); }, 2, "Tembra volume not found\n"},
        {[=](RecordingAdapter& c, std::vector<RecordingLogicalDrive*>& d) {
             tembra(c, d);
             d[1]->TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(2);
         },
         2, "WBC is enabled for the Tembra.Please disable it and try again\n"},
        {[=](RecordingAdapter& c, std::vector<RecordingLogicalDrive*>& d) {
             tembra(c, d);
             c.setTembraDirty(true);
         },
         2, "Tembra status is dirty.Please wait for the flushing to complete.\n"},
        {tembra, 0, "\nCommand completed successfully.\n"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, because the check below counts the deletions of a single run.
        record().clear();
        RunResult run = remove({"TEMBRA"}, threeDrives(c.change));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(contains(run.out, c.text)) << run.out;
        // The cache device is deleted as a logical drive, so success shows as one entry in the
        // ordinary list.
        EXPECT_EQ(record().deletedLogicalDrives.size(), c.exitCode == 0 ? 1u : 0u);
    }
}

TEST_F(DeleteCommand, Jbods)
{
    RunResult ordinary = remove({"JBOD", "0", "0"}, threeDrives());
    EXPECT_EQ(ordinary.exitCode, 2);
    EXPECT_TRUE(contains(ordinary.err, "Device 0,0 is not a JBOD.\n"));
    RunResult missing = remove({"JBOD", "0,9"}, threeDrives());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(contains(missing.err, "JBOD 0,9 does not exist.\n"));
    // The same drive in both spellings, "0,1" and "0" "1", is recognised as a duplicate. Exit code
    // 3 instead of 2 shows that this is checked before whether the drive is a JBOD, which it is
    // not.
    RunResult twice = remove({"JBOD", "0,1", "0", "1"}, threeDrives());
    EXPECT_EQ(twice.exitCode, 3);
    RunResult none = remove({"JBOD", "ALL"}, threeDrives());
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(contains(none.err, "No JBODs scheduled for deletion.\n"));
    // Drive 0,0 is no JBOD here either, but the message is about the controller, so the mode is
    // checked before the drive.
    RunResult hba = remove({"JBOD", "0,0"}, threeDrives([](RecordingAdapter& c, auto&) {
        c.setFeature(featHBAMode, 1);
    }));
    EXPECT_EQ(hba.exitCode, 2);
    EXPECT_TRUE(contains(hba.out, "JBOD deletion is not supported on the controller 1.\n"));
    RunResult second = remove({"JBOD", "0,0"}, threeDrives({}, true));
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n"));
}
