// GETSTATUS and SETPRIORITY over trees built in code with a recording
// library: the task blocks of logical drives, drives and the SSD cache, a
// controller without tasks, a task list that cannot be read; the priority
// grammar, its refusals and "already" texts (no call), and each call.
#include "tests/frontend/commands/CommandRecorder.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/TextChecks.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"

#include <gtest/gtest.h>

using FrontendTest::has;

using namespace FrontendTest;

namespace {

// Knobs for the one controller in the tree, filled by position in the case table: {true} picks the
// second family, {false, true} HBA mode, {false, false, 0} drops the default-priority feature.
// Empty braces give a first-family controller with that feature on.
struct Tree {
    bool second = false;
    bool hba = false;
    int defaultPriorityFeature = 1;
};

// Derives from TestAdapter only to write its priority fields directly, so a tree starts at known
// levels without a set call that would show up in the recording.
class PriorityAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    // Takes plain numbers for the levels. The cases below show the scale: 0 is Low, 1 Medium, 2
    // High and 3 MediumHigh.
    void setPriorities(int global, int rebuild, int expand)
    {
        defaultLDTaskPriority = static_cast<EnumPriorityLevel>(global);
        rebuildPriority = static_cast<EnumPriorityLevel>(rebuild);
        expandPriority = static_cast<EnumPriorityLevel>(expand);
    }
};

// Logical drives 0 and 1, the SSD cache 5; drives 0,0 to 0,2.
TreeBuilder statusTree(Tree t)
{
    // The tree is built later, inside run, so the settings are captured by value; a reference to
    // the parameter would dangle by then.
    return [t](System& system) {
        // Number 0 here is controller 1 on the command line; the recorded addresses start with the
        // 0.
        auto* controller = new PriorityAdapter(0, t.second);
        controller->setFeature(featDefaultLDTaskPriority, t.defaultPriorityFeature);
        // The HBA feature is on in each tree, so the mode set on the next line alone decides the
        // HBA refusal.
        controller->setFeature(featHBAMode, 1);
        controller->setMode(t.hba ? 2 : 0);
        // Global and rebuild start at Medium, expand at Low. The "already set" cases depend on
        // these values: with another start the same words would lead to a set call.
        controller->setPriorities(1, 1, 0);
        system.addChild(controller);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        // Drives get the device ids 0 to 2 on channel 0. Adding one changes the number of task
        // reads that the first test counts.
        for (unsigned long n = 0; n < 3; ++n)
            addDrive(controller, sas, n, 2097152, 1);
        controller->addChild(new TestLogicalDrive(controller, nullptr, 0, 2, 1, 1048576, 1048576));
        controller->addChild(new TestLogicalDrive(controller, nullptr, 1, 2, 5, 1048576, 524288));
        auto* cache = new TestLogicalDrive(controller, nullptr, 5, 2, 1, 409600, 409600);
        // The flag makes the status show "Tembra" in place of the logical drive number 5.
        cache->isTembra = true;
        controller->addChild(cache);
    };
}

// Sets the logical drive alone. Parts left unset read as "-" in the script's keys, which run
// controller:logical:channel:device, so logical(1) belongs with "0:1:-:-".
Addr logical(uint64_t number)
{
    Addr address(0);
    address.setLogicalDriveID(number);
    return address;
}

// The drive counterpart of logical(): device(0, 1) belongs with the key "0:-:0:1".
Addr device(uint64_t channel, uint64_t id)
{
    Addr address(0);
    address.setChannelID(channel);
    address.setDeviceID(id);
    return address;
}

// Builds an expected line with the frontend's own label helper, so the padding is not copied by
// hand into each test.
std::string line(const char* label, const std::string& value)
{
    return formattedLabel(1, label, 35) + ": " + value + "\n";
}

} // namespace

TEST(GetStatusCommand, ShowsTheTasksOfLogicalDrivesDrivesAndTheCache)
{
    RecordingWorld world;
    // The record's arguments are operation, status, task ID, address, priority and percentage: 5,
    // 2, 31, 2 and 40 come out as Verify, In Progress, ID 31, High and 40.
    world.script->tasks["0:0:-:-"] = {taskRecord(5, 2, 31, logical(0), 2, 40)};
    world.script->tasks["0:1:-:-"] = {taskRecord(7, 4, 32, logical(1), 0)};
    world.script->tasks["0:5:-:-"] = {taskRecord(17, 2, 33, logical(5), 1, 5)};
    world.script->tasks["0:-:0:1"] = {taskRecord(13, 2, 34, device(0, 1), 1, 70)};
    // A build/verify without a logical drive is the controller's own check.
    world.script->tasks["0:-:0:2"] = {taskRecord(4, 2, 35, device(0, 2))};
    RunResult run = world.run({"veldran", "GETSTATUS", "1"}, statusTree({}));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // One string for the whole block, so the order of the lines and the blank line after them are
    // checked too.
    const std::string first = "Logical Device Task:\n" + line("Logical Device", "0") + line("Task ID", "31") +
                              line("Current operation", "Verify") + line("Status", "In Progress") +
                              line("Priority", "High") + line("Percentage complete", "40") + "\n";
    EXPECT_TRUE(has(run.out, first)) << run.out;
    EXPECT_TRUE(has(run.out, line("Task ID", "32") + line("Current operation", "Reconfiguration"))) << run.out;
    EXPECT_FALSE(has(run.out, line("Status", "Paused") + line("Priority", "Low") + line("Percentage complete", "0")));
    EXPECT_TRUE(has(run.out, line("Logical Device", "Tembra") + line("Task ID", "33"))) << run.out;
    EXPECT_TRUE(has(run.out, "Physical Device Task:\n" + line("Channel,Device", "0,1") + line("Task ID", "34")))
        << run.out;
    EXPECT_FALSE(has(run.out, line("Task ID", "35")));
    // "None" is the text for a controller with no task at all and must not appear beside real
    // ones.
    EXPECT_FALSE(has(run.out, line("Current operation", "None")));
    EXPECT_EQ(world.script->count("getTasks"), 6u) << "three logical drives, three drives";
}

TEST(GetStatusCommand, NoTaskAndAFailedRead)
{
    RecordingWorld idle;
    RunResult run = idle.run({"veldran", "GETSTATUS", "1"}, statusTree({}));
    EXPECT_EQ(run.exitCode, 0);
    // The complete output is compared: six objects without a task still give a single "None" line.
    EXPECT_EQ(run.out, "Controllers Found: 1\n" + line("Current operation", "None") +
                           "\nCommand completed successfully.\n");

    // What was read is shown; the failed read decides the outcome.
    RecordingWorld failing;
    // The result is scripted by call name, so each of the six reads fails, not just one.
    failing.script->results["getTasks"] = Ret(-5);
    run = failing.run({"veldran", "GETSTATUS", "1"}, statusTree({}));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(has(run.out, line("Current operation", "None")));
    EXPECT_TRUE(has(run.out, "Command failed."));

    // One word too many and a controller that is no number are grammar errors, exit 3. A
    // well-formed number without a controller, as 4 below, exits with 6.
    for (auto words : std::vector<std::vector<std::string>>{{"veldran", "GETSTATUS", "1", "2"},
                                                            {"veldran", "GETSTATUS", "one"}}) {
        RecordingWorld bad;
        EXPECT_EQ(bad.run(words, statusTree({})).exitCode, 3);
    }
    RecordingWorld missing;
    EXPECT_EQ(missing.run({"veldran", "GETSTATUS", "4"}, statusTree({})).exitCode, 6);
}

// Exit codes separate the outcomes: 0 for a call made, 2 for a refusal, 3 for bad grammar and 6
// for a controller not found.
TEST(SetPriorityCommand, GrammarRefusalsAndCalls)
{
    struct Case {
        std::vector<std::string> words;
        Tree tree;
        int exitCode;
        const char* call;    // the set call made, or ""
        const char* printed; // a text printed, or ""
    };
    // "x" in place of a task ID means the controller's default priority, and "current" turns the
    // last number of that call from 0 to 1. MEDIUMHIGH is taken with REBUILD only. A fourth word
    // after a task ID is accepted whatever it says, a fifth is not.
    const Case cases[] = {
        {{"1", "HIGH"}, {}, 3, "", ""},
        {{"1", "123", "URGENT"}, {}, 3, "", ""},
        {{"1", "123", "MEDIUMHIGH"}, {}, 3, "", ""},
        {{"1", "EXPAND", "MEDIUMHIGH"}, {}, 3, "", ""},
        {{"1", "77", "HIGH", "current", "more"}, {}, 3, "", ""},
        {{"x", "77", "HIGH"}, {}, 3, "", ""},
        {{"1", "x", "HIGH"}, {}, 0, "setDefaultLDTaskPriority 0:-:-:- 2 0", ""},
        {{"1", "x", "LOW", "current"}, {}, 0, "setDefaultLDTaskPriority 0:-:-:- 0 1", ""},
        {{"1", "x", "MEDIUM"}, {}, 2, "", "The controller global priority is already set to Medium.\n"},
        {{"1", "x", "HIGH"}, {false, false, 0}, 2, "", ""},
        {{"1", "x", "HIGH"}, {true}, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"1", "x", "HIGH"}, {false, true}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"},
        {{"1", "REBUILD", "MEDIUMHIGH"}, {true}, 0, "setRebuildPriority 0:-:-:- 3", ""},
        {{"1", "rebuild", "medium"}, {true}, 2, "", "The controller rebuild priority is already set to Medium.\n"},
        {{"1", "EXPAND", "HIGH"}, {true}, 0, "setExpandPriority 0:-:-:- 2", ""},
        {{"1", "EXPAND", "LOW"}, {true}, 2, "", "The controller expand priority is already set to Low.\n"},
        {{"1", "REBUILD", "HIGH"}, {}, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"1", "77", "HIGH", "extra"}, {}, 0, "setTaskPriority 0:-:-:- 77 2", ""},
        {{"1", "77", "LOW"}, {}, 2, "", "Task 77 is already running at Low priority.\n"},
        {{"1", "78", "HIGH"}, {}, 2, "", "Task 78 is not a valid logical device task ID.\n"},
        {{"9", "77", "HIGH"}, {}, 6, "", ""},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        // The only task is 77 on logical drive 1 at Low. That makes LOW "already running", HIGH a
        // call, and 78 an unknown ID.
        world.script->tasks["0:1:-:-"] = {taskRecord(5, 2, 77, logical(1), 0)};
        std::vector<std::string> words{"veldran", "SETPRIORITY"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        RunResult run = world.run(words, statusTree(c.tree));
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        SCOPED_TRACE(text);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        // An empty text passes here, leaving the exit code and the calls to decide the case.
        EXPECT_TRUE(has(run.out, c.printed)) << run.out;
        // Counts the setters together, so a second or a wrong set call fails the case, while the
        // task reads do not count.
        const size_t sets = world.script->count("set");
        if (*c.call != '\0') {
            EXPECT_TRUE(world.script->called(c.call)) << testing::PrintToString(world.script->calls);
            EXPECT_EQ(sets, 1u);
        } else {
            EXPECT_EQ(sets, 0u) << testing::PrintToString(world.script->calls);
        }
    }
}
