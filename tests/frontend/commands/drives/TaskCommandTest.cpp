// TASK over trees built in code, with a library that writes down every
// call: the grammar of its four forms, the logical-drive, device, all-
// device and SSD-cache executions with their refusals, stopping a drive's
// own task, and the secure-erase password kept out of the argument vector
// and the logs.
#include "tests/frontend/commands/CommandRecorder.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/TextChecks.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <gtest/gtest.h>

#include <sstream>

using FrontendTest::has;

using namespace FrontendTest;

namespace {

struct Tree {
    bool second = false;
    int multiInit = 0;
    int secureErase = 1;
    bool tembra = false;
    int readCacheDrives = 3;
    bool unscrubbed = false;
    int functionalMode = 0;      // 2: the controller is in HBA mode
    bool otherFamilyToo = false; // a second controller of the other family
};

// Controller 1: drives 0,0 and 0,1 online in a mirror (logical drive 0),
// 0,2 ready, 0,3 raw, 0,4 failed; logical drive 1 a RAID 0 on 0,0; with
// the SSD cache: logical drive 9 the cache and logical drives 2 to 4
// cached with their read cache on.
TreeBuilder taskTree(Tree t)
{
    return [t](System& system) {
        TestAdapter* controller = newController(system, 0, t.second);
        controller->setFeature(featSecureErase, t.secureErase);
        controller->setFeature(featHBAMode, 1);
        controller->setFeature(featMultiInit, t.multiInit);
        controller->setMode(t.functionalMode);
        if (t.otherFamilyToo)
            newController(system, 1, !t.second);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        HardDrive* first = addDrive(controller, sas, 0, 2097152, 1);
        HardDrive* second = addDrive(controller, sas, 1, 2097152, 1);
        addDrive(controller, sas, 2, 2097152, 0);
        addDrive(controller, sas, 3, 2097152, 10);
        addDrive(controller, sas, 4, 2097152, 2);
        auto* mirror = new TestLogicalDrive(controller, nullptr, 0, 2, 1, 1048576, 1048576);
        controller->addChild(mirror);
        addSegment(first, mirror, 0, 1048576, 0, 0, 2);
        addSegment(second, mirror, 0, 1048576, 0, 1, 2);
        auto* stripe = new TestLogicalDrive(controller, nullptr, 1, 2, 0, 1048576, 0);
        controller->addChild(stripe);
        if (t.tembra) {
            controller->setFeature(featTB3Supported, 1);
            auto* cache = new TestLogicalDrive(controller, nullptr, 9, 2, 1, 409600, 409600);
            cache->isTembra = true;
            controller->addChild(cache);
            for (unsigned long n = 2; n < 5; ++n) {
                auto* cached = new TestLogicalDrive(controller, nullptr, n, 2, 5, 1048576, 524288);
                cached->TembraSetting = 2;
                cached->TembraPreferredSetting =
                    static_cast<EnumTembraPreferredSetting>(static_cast<int>(n) - 2 < t.readCacheDrives ? 2 : 1);
                cached->quickInitialized = t.unscrubbed && n == 3;
                controller->addChild(cached);
            }
        }
    };
}

Addr device(uint64_t channel, uint64_t id)
{
    Addr address(0);
    address.setChannelID(channel);
    address.setDeviceID(id);
    return address;
}

Addr logical(uint64_t number)
{
    Addr address(0);
    address.setLogicalDriveID(number);
    return address;
}

std::vector<std::string> words(std::initializer_list<const char*> rest)
{
    std::vector<std::string> all{"veldran", "TASK"};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

} // namespace

TEST(TaskGrammar, AcceptedAndRefusedLines)
{
    struct Case {
        std::vector<std::string> line;
        int exitCode;
        const char* call;    // the start or abort call the line leads to, or ""
        const char* printed; // a text that must be printed, or ""
    };
    const Case cases[] = {
        {words({"STOP", "1", "DEVICE", "ALL"}), 3, "", "Invalid arguments."},
        {words({"START", "1", "DEVICE", "ALL", "verify"}), 3, "",
         "The ALL parameter is only valid for an INITIALIZE and UNINITIALIZE task.\n"},
        {words({"START", "1", "DEVICE", "ALL", "initialize", "now"}), 3, "", ""},
        {words({"START", "1", "LOGICALDRIVE", "0"}), 3, "", ""},
        {words({"START", "1", "LOGICALDRIVE", "0", "verify", "more"}), 3, "", ""},
        {words({"STOP", "1", "LOGICALDRIVE", "0", "verify"}), 3, "", ""},
        {words({"START", "1", "LOGICALDRIVE", "x", "verify"}), 3, "", ""},
        {words({"START", "9", "LOGICALDRIVE", "0", "verify"}), 6, "", "Invalid controller number."},
        {words({"START", "9", "TEMBRA", "verify"}), 6, "", ""},
        {words({"START", "1", "TEMBRA", "coherencycheck", "sometimes"}), 3, "", ""},
        {words({"START", "1", "TEMBRA", "coherencycheck"}), 3, "", ""},
        {words({"STOP", "1", "TEMBRA", "now"}), 3, "", ""},
        {words({"STOP", "1", "ARRAY", "0"}), 3, "", ""},
        {words({"PAUSE", "1", "DEVICE", "0", "2"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0", "2"}), 3, "", ""},
        {words({"STOP", "1", "DEVICE", "0", "2", "now"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "pw", "PATTERN", "4"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "pw", "PATTERN", "two"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "pw", "2", "more"}), 3, "", ""},
        {words({"START", "1", "DEVICE", "0", "2", "verify"}), 0, "startTask 0:-:0:2 5 1", "Verifying Channel 0, Device 2.\n"},
        {words({"START", "1", "DEVICE", "0,2", "verify_fix"}), 0, "startTask 0:-:0:2 4 1", ""},
        {words({"START", "1", "DEVICE", "0", "2", "clear"}), 0, "startTask 0:-:0:2 1 1", "Clearing Channel 0, Device 2.\n"},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase"}), 0, "startTask 0:-:0:2 13 1", ""},
        // PATTERN and a number right after the task word are the pattern.
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "PATTERN", "2"}), 0, "startTask 0:-:0:2 13 2", ""},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "pw", "PATTERN", "3"}), 0, "startTask 0:-:0:2 13 3", ""},
        {words({"START", "1", "DEVICE", "0", "2", "secureerase", "pw", "2"}), 0, "startTask 0:-:0:2 13 2", ""},
        {words({"START", "1", "DEVICE", "0", "2", "wipe"}), 2, "", "'wipe' is an invalid task option.\n"},
        {words({"START", "1", "LOGICALDRIVE", "0", "verify"}), 0, "synchronizeLogicalDrive 0:0:-:- 0", ""},
        {words({"START", "1", "LOGICALDRIVE", "0", "verify_fix"}), 0, "synchronizeLogicalDrive 0:0:-:- 1", ""},
        {words({"START", "1", "LOGICALDRIVE", "0", "clear"}), 0, "initializeLogicalDrive 0:0:-:- 1 1",
         "WARNING: All data on this logical device will be lost during the clear process.\n"},
        {words({"START", "1", "LOGICALDRIVE", "0", "scrub"}), 2, "", "'scrub' is an invalid task option.\n"},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        RunResult run = world.run(c.line, taskTree({}));
        std::string line;
        for (size_t i = 2; i < c.line.size(); ++i)
            line += c.line[i] + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        if (*c.call != '\0') {
            EXPECT_TRUE(world.script->called(c.call)) << testing::PrintToString(world.script->calls);
        } else {
            EXPECT_FALSE(world.script->called("startTask"));
            EXPECT_FALSE(world.script->called("synchronizeLogicalDrive"));
            EXPECT_FALSE(world.script->called("initializeLogicalDrive"));
        }
    }
}

TEST(TaskLogicalDrive, RefusesWhatCannotRun)
{
    struct Case {
        const char* number;
        const char* task;
        const char* printed;
    };
    const Case cases[] = {
        {"1", "verify", "Cannot perform a Verify task on a raid level 0.\n"},
        {"1", "verify_fix", "Cannot perform a Verify with fix task on a raid level 0.\n"},
        {"64", "verify", "Logical device 64 does not exist.\n"},
        {"7", "verify", "Logical device 7 does not exist.\n"},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        RunResult run = world.run(words({"START", "1", "LOGICALDRIVE", c.number, c.task}), taskTree({}));
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        EXPECT_FALSE(world.script->called("synchronizeLogicalDrive"));
    }

    // A running task of the drive stops a new one.
    RecordingWorld busy;
    busy.script->tasks["0:0:-:-"] = {taskRecord(5, 2, 41, logical(0))};
    RunResult run = busy.run(words({"START", "1", "LOGICALDRIVE", "0", "verify"}), taskTree({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "is already running on this device.  Aborting \n")) << run.out;
    EXPECT_FALSE(busy.script->called("synchronizeLogicalDrive"));

    // A second-family controller has no logical-drive tasks.
    RecordingWorld second;
    run = second.run(words({"START", "1", "LOGICALDRIVE", "0", "verify"}), taskTree({true}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The specified task type is not supported on this controller.\n"));
}

TEST(TaskLogicalDrive, StopAbortsTheRunningTaskOrSaysThereIsNone)
{
    struct Case {
        std::vector<Progress> tasks;
        Ret read;
        int exitCode;
        const char* printed;
    };
    const Case cases[] = {
        {{taskRecord(5, 2, 77, logical(0))}, Ret(0), 0, "Command completed successfully."},
        {{}, Ret(0), 2, "There is currently no running task on the specified logical device.\n"},
        {{taskRecord(5, 2, 77, logical(0))}, Ret(-5), 2, "There is currently no running task on the specified logical device.\n"},
        {{taskRecord(7, 2, 77, logical(0))}, Ret(0), 2, "Cannot stop a reconfiguration task.\n"},
        {{taskRecord(16, 2, 77, logical(0))}, Ret(0), 2, "Cannot stop a flush task.\n"},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        world.script->tasks["0:0:-:-"] = c.tasks;
        world.script->results["getTasks"] = c.read;
        RunResult run = world.run(words({"STOP", "1", "LOGICALDRIVE", "0"}), taskTree({}));
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        EXPECT_EQ(world.script->called("abortTask 0:-:-:- 77"), c.exitCode == 0);
    }
}

TEST(TaskDevice, StopTakesTheTaskOfThisDrive)
{
    // The controller's list starts with another drive's task: the drive's
    // own task is the one stopped.
    auto busyDrive = [](System& system) {
        taskTree({})(system);
        auto* drive = dynamic_cast<HardDrive*>(system.getObject(device(0, 2)));
        drive->taskInProgress = true;
    };
    RecordingWorld world;
    world.script->tasks["0:-:-:-"] = {taskRecord(5, 2, 10, device(0, 1)), taskRecord(1, 2, 12, device(0, 2))};
    RunResult run = world.run(words({"STOP", "1", "DEVICE", "0", "2"}), busyDrive);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(world.script->called("abortTask 0:-:-:- 12")) << testing::PrintToString(world.script->calls);
    EXPECT_FALSE(world.script->called("abortTask 0:-:-:- 10"));

    // Only other drives' tasks: nothing is stopped.
    RecordingWorld other;
    other.script->tasks["0:-:-:-"] = {taskRecord(5, 2, 10, device(0, 1))};
    run = other.run(words({"STOP", "1", "DEVICE", "0", "2"}), busyDrive);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "There exists no task to stop on this device.\nCommand aborted.")) << run.out;
    EXPECT_FALSE(other.script->called("abortTask"));

    // A drive with no task in progress.
    RecordingWorld idle;
    run = idle.run(words({"STOP", "1", "DEVICE", "0", "2"}), taskTree({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "There exists no task to stop on this device.")) << run.out;

    // A second-family drive's erase is stopped on the drive.
    auto erasing = [](System& system) {
        taskTree({true})(system);
        dynamic_cast<HardDrive*>(system.getObject(device(0, 2)))->taskInProgress = true;
    };
    RecordingWorld second;
    second.script->tasks["0:-:-:-"] = {taskRecord(13, 2, 100, device(0, 2))};
    run = second.run(words({"STOP", "1", "DEVICE", "0", "2"}), erasing);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(second.script->called("stopEraseDrive 0:-:0:2"));
    // A controller that lists none of its drives' tasks: the drive's own
    // list names the erase.
    RecordingWorld ownList;
    ownList.script->tasks["0:-:0:2"] = {taskRecord(13, 2, 100, device(0, 2))};
    run = ownList.run(words({"STOP", "1", "DEVICE", "0", "2"}), erasing);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(ownList.script->called("stopEraseDrive 0:-:0:2"));
}

TEST(TaskDevice, SecureEraseRefusalsAndItsPasswordStaysHidden)
{
    struct Case {
        const char* channelDevice;
        Tree tree;
        const char* printed;
    };
    const Case cases[] = {
        {"0,0", {}, "Cannot perform secure erase on a physical device which is part of an array. \n"},
        {"0,2", {false, 0, 0}, "The requested feature is not supported on this controller.\n"},
        {"0,9", {}, "The device specified does not exist.\n"},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        RunResult run = world.run(words({"START", "1", "DEVICE", c.channelDevice, "secureerase"}), taskTree(c.tree));
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        EXPECT_FALSE(world.script->called("startTask"));
    }

    RecordingWorld world;
    world.startLogs();
    RunResult run = world.run(words({"START", "1", "DEVICE", "0", "4", "secureerase", "s3cr3t-pw", "PATTERN", "2"}),
                              taskTree({true}));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(world.script->called("startTask 0:-:0:4 13 2"));
    EXPECT_EQ(world.script->password, "s3cr3t-pw") << "the library gets the password as typed";
    EXPECT_TRUE(has(run.out, "WARNING: The drive appears to be in use.\n"));
    // The word in the argument vector is overwritten once it is copied.
    ASSERT_GT(world.arguments.size(), 8u);
    EXPECT_EQ(world.arguments[8], "*********");
    ASSERT_FALSE(world.eventLog().empty());
    EXPECT_TRUE(has(world.eventLog().back(), "")) << "the run wrote its entries";
    for (const std::string& line : world.eventLog())
        EXPECT_FALSE(has(line, "s3cr3t")) << line;
    EXPECT_FALSE(has(run.out, "s3cr3t"));
    EXPECT_FALSE(has(run.err, "s3cr3t"));

    // A second-family controller allows nothing else.
    RecordingWorld second;
    run = second.run(words({"START", "1", "DEVICE", "0", "2", "verify"}), taskTree({true}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The specified task type is not supported on this controller.\n"));
}

TEST(TaskDevice, InitializeAllOverEligibleAndIneligibleDrives)
{
    // With multi-init: one set request over the ready and raw drives; the
    // first drive that is neither asks once.
    RecordingWorld world;
    world.script->results["initializeHardDriveSet"] = Ret(-5);
    RunResult run = world.run(words({"START", "1", "DEVICE", "ALL", "initialize"}), taskTree({false, 1}));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_EQ(world.script->count("initializeHardDriveSet"), 1u);
    EXPECT_TRUE(world.script->called("initializeHardDriveSet 0:-:-:- [0,2 0,3] 0"))
        << testing::PrintToString(world.script->calls);
    EXPECT_EQ(1u, [&] {
        size_t n = 0;
        for (size_t at = run.out.find("One or more device(s) are not in READY or RAW state."); at != std::string::npos;
             at = run.out.find("One or more device(s) are not in READY or RAW state.", at + 1))
            ++n;
        return n;
    }());
    EXPECT_TRUE(has(run.out, "Initializing Channel 0, Device 2.\nInitializing Channel 0, Device 3.\n"));
    EXPECT_TRUE(has(run.out, "1 device(s) initialized.\ninitialization failed Channel 0, Device 3.\n")) << run.out;

    // Without multi-init each drive is initialised by itself; force takes
    // every drive.
    RecordingWorld single;
    run = single.run(words({"START", "1", "DEVICE", "ALL", "initialize", "force"}), taskTree({}));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(single.script->count("initializeHardDrive "), 5u);
    EXPECT_TRUE(has(run.out, "5 device(s) initialized.\n"));

    // Uninitialising without multi-init makes no call and reports every
    // drive as failed.
    RecordingWorld uninit;
    run = uninit.run(words({"START", "1", "DEVICE", "ALL", "uninitialize"}), taskTree({}));
    EXPECT_FALSE(uninit.script->called("uninitializeHardDriveSet"));
    EXPECT_TRUE(has(run.out, "0 device(s) uninitialized.\nuninitialization failed Channel 0, Device 2.\n")) << run.out;

    // One drive: the set request carries it alone.
    RecordingWorld one;
    run = one.run(words({"START", "1", "DEVICE", "0", "2", "initialize"}), taskTree({false, 1}));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(one.script->called("initializeHardDriveSet 0:-:-:- [0,2] 0"));
    EXPECT_TRUE(has(run.out, "Initializing Channel 0, Device 2 will erase its metadata"));
    RecordingWorld online;
    run = online.run(words({"START", "1", "DEVICE", "0", "0", "initialize"}), taskTree({false, 1}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Initialize task can only be performed on a READY or RAW device.\n"));
}

TEST(TaskTembra, CoherencyCheckAndStop)
{
    Tree cached{};
    cached.tembra = true;
    // Once per logical drive whose read cache is on.
    RecordingWorld world;
    RunResult run = world.run(words({"START", "1", "TEMBRA", "coherencycheck", "once"}), taskTree(cached));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(world.script->count("startTembraCoherencyCheck 0:-:-:-"), 3u);
    EXPECT_TRUE(has(run.out, "Coherency check of a Tembra is a long process.\n"));

    RecordingWorld always;
    Tree partly = cached;
    partly.readCacheDrives = 1;
    run = always.run(words({"START", "1", "TEMBRA", "coherencycheck", "Always"}), taskTree(partly));
    EXPECT_EQ(always.script->count("enableTembraCoherencyCheck 0:-:-:- 1"), 1u);
    EXPECT_TRUE(has(run.out, "Tembra Read-Cache setting of more than one logical device is disabled."));

    Tree dirty = cached;
    dirty.unscrubbed = true;
    RecordingWorld unscrubbed;
    run = unscrubbed.run(words({"START", "1", "TEMBRA", "coherencycheck", "once"}), taskTree(dirty));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The following Tembra associated Logical drives are not in a scrubbed state :\n"
                             "logical device : 3 \n"))
        << run.out;

    RecordingWorld none;
    run = none.run(words({"START", "1", "TEMBRA", "verify"}), taskTree({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The controller does not support Tembra \n")) << run.out;

    // Stopping a coherency check with the background check on also
    // switches the background check off; a failed abort stays the result.
    auto checking = [cached](System& system) {
        taskTree(cached)(system);
        dynamic_cast<Adapter*>(system.getObject(Addr(0)))->setTembraBgCheckEnabled(true);
    };
    RecordingWorld stop;
    stop.script->tasks["0:9:-:-"] = {taskRecord(17, 2, 5, logical(9))};
    stop.script->results["abortTask"] = Ret(-5);
    run = stop.run(words({"STOP", "1", "TEMBRA"}), checking);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(stop.script->called("abortTask 0:-:-:- 5"));
    EXPECT_TRUE(stop.script->called("enableTembraCoherencyCheck 0:-:-:- 0"));
}

// Each help variant's examples are lines the command takes: none of them
// is refused as invalid arguments on a controller the example fits.
TEST(TaskHelp, EveryExampleIsALineTheGrammarTakes)
{
    struct Variant {
        const char* name;
        Tree tree;
    };
    Tree first;
    Tree second;
    second.second = true;
    Tree both;
    both.otherFamilyToo = true;
    Tree hba;
    hba.functionalMode = 2;
    for (Variant& v : std::vector<Variant>{{"first", first}, {"second", second}, {"both", both}, {"hba", hba}}) {
        SCOPED_TRACE(v.name);
        v.tree.tembra = true;
        RecordingWorld helpWorld;
        const RunResult help = helpWorld.run(words({}), taskTree(v.tree));
        std::istringstream lines(help.out);
        size_t examples = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::string prefix = " Example: TASK ";
            if (line.compare(0, prefix.size(), prefix) != 0)
                continue;
            ++examples;
            std::istringstream split(line.substr(prefix.size()));
            std::vector<std::string> example{"veldran", "TASK"};
            for (std::string word; split >> word;)
                example.push_back(word);
            example.push_back("noprompt");
            RecordingWorld world;
            const RunResult run = world.run(example, taskTree(v.tree));
            SCOPED_TRACE(line);
            EXPECT_NE(run.exitCode, 3) << run.out;
            EXPECT_FALSE(has(run.out, "Invalid arguments.")) << run.out;
        }
        EXPECT_GE(examples, 2u) << help.out;
    }
}
