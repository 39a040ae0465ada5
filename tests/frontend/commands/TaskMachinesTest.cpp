// The task, status and controller-setting commands through the entry on
// the simulated machines, both families: what the simulated controllers
// were asked and what the program printed.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacSnapshotConfiguration.h"
#include "simulator/aac/services/AacPerformanceModes.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using FrontendTest::has;

namespace {

// What one run of the program leaves behind. exitCode holds -1 until runProgram has returned, a
// value none of the tests expects, and the two streams are kept apart because some refusals are
// printed on err and others on out.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The entry run in this process over the machine `spec` after `change`
// has altered its built devices.
ProgramRun runOn(const Sim::Machines::MachineSpec& spec, std::vector<std::string> words,
                 const std::function<void(Sim::Machines::BuiltMachine&)>& change = {})
{
    // The entry runs inside the test process, so handles opened by an earlier run would still be
    // there. They are released before the new machine is built, and again at the end while that
    // machine still exists.
    UtilFreeHandleResources();
    Sim::Environment sim;
    // The machine is built on the kernel of `sim`, so `sim` has to be declared first: locals are
    // destroyed in reverse order, and the machine goes before the kernel it stands on.
    Sim::Machines::BuiltMachine machine = Sim::Machines::buildMachine(spec, sim.kernel());
    if (change)
        change(machine);
    // The program name takes the place of argv[0]. It has to go in before the pointers below are
    // taken, because inserting may move the strings and leave those pointers dangling. `words` is
    // a copy, so the caller's list stays as it was.
    words.insert(words.begin(), "veldran");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    // argv ends with a null pointer as it does for main. The count passed on is words.size(),
    // which leaves this entry out: "GETSTATUS 1" gives a count of 3 and four pointers.
    argv.push_back(nullptr);
    ProgramRun run;
    // Capturing starts after the machine is built and altered, so the captured text holds what the
    // program prints and nothing from the set-up. GoogleTest permits one capture of a stream at a
    // time, so both must be fetched before the next run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(),
                                        [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    // Pushes text still held in the stdio buffers out to the captured streams before they are read
    // back.
    std::fflush(stdout);
    std::fflush(stderr);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    UtilFreeHandleResources();
    return run;
}

// Returns a new description on each call, so a test can alter its copy without touching other
// runs. The check is an EXPECT because ASSERT cannot be used in a function that returns a value;
// after a failure the test goes on with whatever `spec` holds.
Sim::Machines::MachineSpec mixed()
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    return spec;
}

} // namespace

// Formats an expected label through the same helper with one fixed indent and width, so the tests
// spell out just the label text and append ": value" themselves.
std::string label(const char* text)
{
    return formattedLabel(1, text, 35);
}

// The last container command the adapter was sent.
Sim::AacContainerRequest lastContainerRequest(const Sim::AacAdapter& adapter)
{
    const std::vector<Sim::AacContainerRequest> requests = adapter.containerRequests();
    // With nothing sent, back() on the empty list would be undefined, so a default request is
    // returned and the caller's comparison of the subcommand fails instead. As this is the last
    // request, a check on it also shows that no other container command followed.
    return requests.empty() ? Sim::AacContainerRequest{} : requests.back();
}

// Installs a job service on the firmware adapter with job 7 of `type`
// on its first drive, a quarter done.
std::function<void(Sim::Machines::BuiltMachine&)> jobOnFirstDrive(std::shared_ptr<Sim::AacJobService>& jobs,
                                                                    uint32_t type)
{
    // `jobs` is captured by reference because the service comes into being only when runOn calls
    // this function. The caller's pointer must outlive that call; it then keeps the service, so
    // its requests can be read after the run. Another run replaces it with a new service and an
    // empty record.
    return [&jobs, type](Sim::Machines::BuiltMachine& machine) {
        jobs = std::make_shared<Sim::AacJobService>(*machine.adapters[0]);
        Sim::AacJob job;
        // The id is what the program shows as "Task ID", what SETPRIORITY takes on the command
        // line, and what a stop request carries as its argument.
        job.id = 7;
        job.type = type;
        // The type decides what target 0 means: with type 9 the status shows the physical device
        // 0,0, with type 107 it shows logical drive 0.
        job.target = 0;
        // 50 of 200 units done is 50 * 100 / 200 = 25, the "Percentage complete" the status tests
        // look for.
        job.total = 200;
        job.done = 50;
        jobs->add(job);
    };
}

// The two verify forms are told apart by subcommand: verify_fix must arrive as this one, a plain
// verify as the one below.
constexpr uint32_t ScrubSubcommand = 61;
constexpr uint32_t CheckSubcommand = 141;

TEST(TaskOnMachines, FirmwareAdapterVerifiesALogicalDriveWithFix)
{
    std::shared_ptr<Sim::AacAdapter> adapter;
    // Controller 2 on the command line is adapters[0], since controller 1 belongs to the framework
    // family and is not in this list. The shared pointer keeps the adapter, with its recorded
    // requests, after runOn has destroyed the machine.
    auto keep = [&](Sim::Machines::BuiltMachine& machine) { adapter = machine.adapters[0]; };
    ProgramRun run = runOn(mixed(), {"TASK", "START", "2", "LOGICALDRIVE", "1", "verify_fix", "noprompt"}, keep);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Verify with fix of a Logical Device is a long process.\n"));
    const Sim::AacContainerRequest scrub = lastContainerRequest(*adapter);
    EXPECT_EQ(scrub.subcommand, ScrubSubcommand);
    EXPECT_EQ(scrub.parameters[0], 1u) << "the scrub of logical drive 1";

    // The adapter's own logical drives were built: a plain verify is taken
    // too, as the check of the drive.
    run = runOn(mixed(), {"TASK", "START", "2", "LOGICALDRIVE", "1", "verify", "noprompt"}, keep);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Verify of a Logical Device is a long process.\n")) << run.out;
    const Sim::AacContainerRequest check = lastContainerRequest(*adapter);
    EXPECT_EQ(check.subcommand, CheckSubcommand);
    EXPECT_EQ(check.parameters[0], 1u) << "the check of logical drive 1";

    // Nothing runs on it to stop.
    run = runOn(mixed(), {"TASK", "STOP", "2", "LOGICALDRIVE", "0"});
    // This run has a newly built machine, so the scrub and the check started above do not count as
    // running tasks. Refusals in this test exit with 2, accepted commands with 0.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "There is currently no running task on the specified logical device.\n"));

    // The framework-family controller takes no logical-drive task.
    run = runOn(mixed(), {"TASK", "START", "1", "LOGICALDRIVE", "0", "verify"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The specified task type is not supported on this controller.\n"));
}

TEST(TaskOnMachines, GetStatusOfBothFamilies)
{
    // The framework controller rebuilds its RAID 10 onto drive 5.
    ProgramRun run = runOn(mixed(), {"GETSTATUS", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The block is matched as one string, so the order of the lines and the absence of others
    // between them are checked as well.
    EXPECT_TRUE(has(run.out, "Logical Device Task:\n" + label("Logical Device") + ": 1\n" + label("Task ID") + ": 100\n" +
                                 label("Current operation") + ": Rebuild\n" + label("Status") + ": In Progress\n"))
        << run.out;

    // The firmware adapter runs nothing.
    run = runOn(mixed(), {"GETSTATUS", "2"});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, not a part of it, so a task block printed for an idle adapter
    // would fail here.
    EXPECT_EQ(run.out, "Controllers Found: 3\n" + label("Current operation") + ": None\n\nCommand completed successfully.\n");

    // A job of the adapter's job service on its first drive.
    std::shared_ptr<Sim::AacJobService> jobs;
    auto withJob = jobOnFirstDrive(jobs, 9);
    run = runOn(mixed(), {"GETSTATUS", "2"}, withJob);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Physical Device Task:\n" + label("Channel,Device") + ": 0,0\n" + label("Task ID") + ": 7\n"))
        << run.out;
    EXPECT_TRUE(has(run.out, label("Percentage complete") + ": 25\n")) << run.out;
    // The "None" line stands for an idle controller and has to disappear once a task is listed.
    EXPECT_FALSE(has(run.out, label("Current operation") + ": None\n"));
}

TEST(TaskOnMachines, ControllerSettingsOfBothFamilies)
{
    // The background check of the framework controller: the delay form is
    // its own.
    ProgramRun run = runOn(mixed(), {"CONSISTENCYCHECK", "1", "On", "5"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    run = runOn(mixed(), {"CONSISTENCYCHECK", "1", "period", "30"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "The requested feature is not supported on this controller.\n"));
    // The firmware adapter has no controller parameters of that family.
    run = runOn(mixed(), {"SETCONTROLLERPARAM", "2", "QUEUEDEPTH", "8"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Command not supported for this controller\n"));

    // Its background check is off: switching it off again sends nothing,
    // switching it on sends the data-scrub request.
    constexpr uint32_t DataScrubSubcommand = 205;
    std::shared_ptr<Sim::AacAdapter> adapter;
    auto keep = [&](Sim::Machines::BuiltMachine& machine) { adapter = machine.adapters[0]; };
    // Searches all container requests of the latest run, because "nothing was sent" cannot be
    // shown from the last request alone. It dereferences `adapter`, so it may be called only after
    // a run that was given `keep`.
    auto scrubs = [&] {
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == DataScrubSubcommand)
                return true;
        return false;
    };
    run = runOn(mixed(), {"CONSISTENCYCHECK", "2", "Off"}, keep);
    EXPECT_EQ(run.exitCode, 2);
    // This refusal is printed on the error stream, unlike the others in this test.
    EXPECT_TRUE(has(run.err, "The consistency check is already in Off state.\n"));
    EXPECT_FALSE(scrubs());
    run = runOn(mixed(), {"CONSISTENCYCHECK", "2", "On"}, keep);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(scrubs());
    EXPECT_EQ(lastContainerRequest(*adapter).subcommand, DataScrubSubcommand);
    // The first parameter carries the new state, 1 for On.
    EXPECT_EQ(lastContainerRequest(*adapter).parameters[0], 1u);
}

TEST(TaskOnMachines, FirmwareAdapterStopsTheTaskOfTheDriveNamed)
{
    std::shared_ptr<Sim::AacJobService> jobs;
    auto withJob = jobOnFirstDrive(jobs, 3);
    // A stop counts when both the request code, 104, and the job id match, so stopping some other
    // job would not pass for stopping job 7.
    auto stops = [&](uint32_t id) {
        for (const Sim::AacJobService::Request& request : jobs->requests())
            if (request.code == 104 && request.argument == id)
                return true;
        return false;
    };
    // Channel 0, device 1 is idle while the job runs on device 0. The command must look up the
    // task by the drive named and not take whichever task the controller has.
    ProgramRun run = runOn(mixed(), {"TASK", "STOP", "2", "DEVICE", "0", "1"}, withJob);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(has(run.out, "There exists no task to stop on this device.\nCommand aborted.")) << run.out;
    EXPECT_FALSE(stops(7)) << "the task of drive 0,0 stays";

    run = runOn(mixed(), {"TASK", "STOP", "2", "DEVICE", "0", "0"}, withJob);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(stops(7));
}

TEST(TaskOnMachines, DeviceAllInitializesTheDrivesOfAnAdapter)
{
    // The third adapter's drives hold no arrays; in RAID mode it takes the
    // initialization, in HBA mode (as "mixed" has it) it refuses it.
    Sim::Machines::MachineSpec raidMode = mixed();
    // Command-line controller numbers start at 1, so controller 3 is index 2. Only this copy is
    // changed; the run on mixed() below still has the adapter in HBA mode.
    raidMode.controllers.at(2).hbaMode = false;
    ProgramRun run = runOn(mixed(), {"TASK", "START", "3", "DEVICE", "ALL", "initialize"});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(has(run.out, "The operation is not allowed as the controller mode is set to HBA.\n")) << run.out;
    run = runOn(raidMode, {"TASK", "START", "3", "DEVICE", "ALL", "initialize"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Initializing Channel 0, Device 0.\nInitializing Channel 0, Device 1.\n"
                             "Initializing Channel 0, Device 2.\n3 device(s) initialized.\n"))
        << run.out;
    // One of them alone: its metadata is erased.
    run = runOn(raidMode, {"TASK", "START", "3", "DEVICE", "0", "1", "initialize"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Initializing Channel 0, Device 1 will erase its metadata")) << run.out;
    // The array adapter's drives are all in use.
    run = runOn(mixed(), {"TASK", "START", "2", "DEVICE", "ALL", "initialize"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Initialize task can only be performed on a READY or RAW device.\n"));
}

namespace {

// The firmware adapter with tunable performance modes: its own answers to
// the parameter requests, every other container command answered as before.
std::function<void(Sim::Machines::BuiltMachine&)> withPerformanceModes(std::shared_ptr<Sim::AacPerformanceModes>& modes)
{
    return [&modes](Sim::Machines::BuiltMachine& machine) {
        Sim::AacAdapter& adapter = *machine.adapters[0];
        adapter.model().options2 |= 1u << 29;
        // Bit 29 matches record 29 defined below. Records 30 and 31 are defined too but have no
        // bit here, as they serve as limits.
        adapter.model().performanceModes = (1u << 0) | (1u << 3) | (1u << 11) | (1u << 29);
        // The order matters. The present handler has to be read before AacPerformanceModes is
        // constructed, which puts its own in place; read afterwards, `before` would be that new
        // handler and the other container commands would no longer be answered as they were.
        Sim::AacAdapter::FibHandler before = adapter.fibHandler(Sim::Aac::ContainerCommand);
        modes = std::make_shared<Sim::AacPerformanceModes>(adapter);
        Sim::AacAdapter::FibHandler parameters = adapter.fibHandler(Sim::Aac::ContainerCommand);
        Sim::AacAdapter* target = &adapter;
        // The handler stays with the adapter after this function returns, so it captures copies
        // and a pointer, not references to locals. The first payload word selects the answer;
        // without an earlier handler the adapter's own container answer is used.
        adapter.setFibHandler(Sim::Aac::ContainerCommand, [before, parameters, target](Sim::Aac::Fib& fib) {
            const uint32_t command = fib.payload().u32(0);
            if (command == Sim::AacPerformanceModes::GetParameters || command == Sim::AacPerformanceModes::SetParameters)
                parameters(fib);
            else if (before)
                before(fib);
            else
                target->answerContainerFib(fib);
        });
        // Record 30 holds the lowest values accepted and record 31 the highest, which the refusals
        // in the test below rely on: 0 is under the minimum of 1, and 1001 is over the last figure
        // of record 31, 1000.
        modes->define(30, Sim::AacPerformanceModes::record(0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10));
        modes->define(31,
                      Sim::AacPerformanceModes::record(0, {100, 100, 8, 100, 100, 8, 8, 100, 100, 100, 100, 100}, 1000));
        modes->define(29, Sim::AacPerformanceModes::record(0x0A, {50, 60, 4, 5, 6, 2, 3, 10, 11, 12, 13, 14}, 500));
    };
}

} // namespace

TEST(PerformanceModesOnMachines, ASavedFileIsSentBackAndValuesOutsideTheLimitsAreNot)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("user.cfg");
    std::shared_ptr<Sim::AacPerformanceModes> modes;

    // Mode 4 on the command line is the one stored as record 29, as the saved figures show. Each
    // run has its own machine, so the file is all that carries these values into the next one.
    ProgramRun run = runOn(mixed(), {"GETPERFORM", "2", "4", "SAVE", path}, withPerformanceModes(modes));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The page size is stored as a power of two: the third value of record 29 is 4, and 2^4 = 16
    // KB.
    EXPECT_TRUE(has(run.out, formattedLabel(1, "CACHE_PAGE_SIZE", 45) + ": 16 KB\n")) << run.out;

    run = runOn(mixed(), {"SETCUSTOMMODE", "2", "FILE", path}, withPerformanceModes(modes));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Stops the test here if nothing was sent, since front() on an empty list would be undefined.
    // The record belongs to this run alone, as the modes object is made anew each time.
    ASSERT_EQ(modes->sets().size(), 1u);
    std::vector<unsigned char> set = modes->sets().front();
    Sim::Aac::Bytes sent(set);
    const Sim::AacPerformanceMode source =
        Sim::AacPerformanceModes::record(0x0A, {50, 60, 4, 5, 6, 2, 3, 10, 11, 12, 13, 14}, 500);
    EXPECT_EQ(sent.u8(5), 29u) << "the user-defined mode";
    EXPECT_EQ(sent.u64(8), source.mask);
    // The values lie eight bytes apart from offset 28, so value i is at 28 + 8 * i: 36 for the
    // second and 44 for the third. Of the first, just the upper 32 bits are compared.
    EXPECT_EQ(sent.u64(28) >> 32, source.values[0] >> 32) << "the flag values";
    EXPECT_EQ(sent.u64(36), source.values[1]);
    EXPECT_EQ(sent.u64(44), source.values[2]);

    struct Case {
        std::vector<std::string> words;
        bool sent;
    };
    // The cases sit on both sides of the limits: MAXDIRTY takes 100 but neither 101 nor 0. A page
    // size is turned into its exponent first, so 256 = 2^8 just meets the maximum of 8, 512 = 2^9
    // exceeds it, and 3 is no power of two.
    const Case cases[] = {
        {{"SETCUSTOMMODE", "2", "PARAMS", "MAXDIRTY", "100", "R1SEQDETTHR", "10"}, true},
        {{"SETCUSTOMMODE", "2", "PARAMS", "MAXDIRTY", "101"}, false},
        {{"SETCUSTOMMODE", "2", "PARAMS", "MAXDIRTY", "0"}, false},
        {{"SETCUSTOMMODE", "2", "PARAMS", "R1SEQDETTHR", "1001"}, false},
        {{"SETCUSTOMMODE", "2", "PARAMS", "PAGESIZE", "256"}, true},
        {{"SETCUSTOMMODE", "2", "PARAMS", "PAGESIZE", "512"}, false},
        {{"SETCUSTOMMODE", "2", "PARAMS", "PAGESIZE", "3"}, false},
    };
    for (const Case& c : cases) {
        run = runOn(mixed(), c.words, withPerformanceModes(modes));
        // Names the first parameter and its value in a failure message, so a case needs at least
        // five words.
        SCOPED_TRACE(c.words[3] + " " + c.words[4]);
        EXPECT_EQ(modes->sets().size(), c.sent ? 1u : 0u) << run.out;
        EXPECT_EQ(run.exitCode, c.sent ? 0 : 2) << run.out;
    }
}

TEST(TaskOnMachines, FirmwareAdapterLogicalDriveTaskShownReprioritisedAndStopped)
{
    // Job type 107 of the adapter: a build/verify of logical drive 0.
    std::shared_ptr<Sim::AacJobService> jobs;
    auto withJob = jobOnFirstDrive(jobs, 107);
    // Looks for a request code, which is a different number space from the job type: 107 is both
    // the type of the job installed here and the code of the priority request. Code 104 is the
    // stop.
    auto asked = [&](uint32_t code) {
        for (const Sim::AacJobService::Request& request : jobs->requests())
            if (request.code == code)
                return true;
        return false;
    };
    ProgramRun run = runOn(mixed(), {"GETSTATUS", "2"}, withJob);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Logical Device Task:\n" + label("Logical Device") + ": 0\n" + label("Task ID") + ": 7\n" +
                                 label("Current operation") + ": Build/Verify\n" + label("Status") +
                                 ": In Progress\n" + label("Priority") + ": High\n" + label("Percentage complete") +
                                 ": 25\n"))
        << run.out;

    run = runOn(mixed(), {"SETPRIORITY", "2", "7", "HIGH"}, withJob);
    // The job was added without a priority and is reported as High, so asking for High changes
    // nothing and must not reach the adapter. LOW below is a real change and must.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Task 7 is already running at High priority.\n"));
    EXPECT_FALSE(asked(107));
    run = runOn(mixed(), {"SETPRIORITY", "2", "7", "LOW"}, withJob);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(asked(107)) << "the task's priority request";

    run = runOn(mixed(), {"TASK", "START", "2", "LOGICALDRIVE", "0", "verify_fix"}, withJob);
    // A running build/verify blocks a second task on the same logical drive, and the message names
    // the one already there.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Task 'Build/Verify' is already running on this device.  Aborting \n"));

    run = runOn(mixed(), {"TASK", "STOP", "2", "LOGICALDRIVE", "0"}, withJob);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(asked(104)) << "the task's stop request";
}

namespace {

// The adapter of "mixed" describing its logical drives through the
// configuration snapshot, where a drive made by quick initialisation says
// so in its logical-device record.
class SnapshotAdapterTasks : public FrontendTest::MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        Sim::Machines::MachineSpec spec = mixed();
        // The base class must have built the machine before this point, because its first adapter
        // and tables are used here. controllers[1] is the description of that same adapter,
        // command-line controller 2.
        snapshot = std::make_unique<Sim::AacSnapshotConfiguration>(
            *machine.adapters.front(), spec.controllers[1],
            const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()),
            const_cast<Sim::AacContainerInfoModel&>(*machine.containerInfo.front()), nullptr);
    }
    std::unique_ptr<Sim::AacSnapshotConfiguration> snapshot;
};

} // namespace

TEST_F(SnapshotAdapterTasks, APlainVerifyIsRefusedOnlyOnTheQuickInitialisedDrive)
{
    // The order of the methods fixes the drive numbers used below: the adapter already has logical
    // drives 0 and 1, so QUICK becomes 2 and BUILD becomes 3. The fixture keeps one machine for
    // all its runs, so the new drives are still there for the verify commands.
    for (const char* method : {"QUICK", "BUILD"}) {
        const FrontendTest::RunResult created = run(
            {"CREATE", "2", "LOGICALDRIVE", "METHOD", method, "10240", "1", "0", "0", "0", "1", "noprompt"});
        // An ASSERT, because a failed creation would shift the numbers and the checks below would
        // look at the wrong drive.
        ASSERT_EQ(created.exitCode, 0) << created.out;
    }
    const FrontendTest::RunResult quick = run({"TASK", "START", "2", "LOGICALDRIVE", "2", "verify", "noprompt"});
    EXPECT_EQ(quick.exitCode, 2) << quick.out;
    EXPECT_TRUE(has(quick.out, "Cannot verify a quick initialized logical device.\n")) << quick.out;
    // The built drive passes the refusal to the check's request (which
    // this adapter leaves unanswered).
    const FrontendTest::RunResult built = run({"TASK", "START", "2", "LOGICALDRIVE", "3", "verify", "noprompt"});
    // Just the text is checked and not the exit code, since the outcome of the unanswered request
    // is not what this test is about.
    EXPECT_TRUE(has(built.out, "Verify of a Logical Device is a long process.\n")) << built.out;
}
