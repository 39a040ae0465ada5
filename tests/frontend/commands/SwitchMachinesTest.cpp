// The error-tunable, PBSI, alarm and monitor-log commands through the
// entry on the simulated mixed machine's firmware-API adapter (controller
// 2): what the simulated adapter received and what the program printed.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/aac/services/AacAdapterSettingsTuning.h"
#include "simulator/aac/services/AacAlarm.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/services/AacErrorTuningReplies.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using FrontendTest::has;

namespace {

struct ProgramRun {
    // Stays -1 until the program has returned a code of its own.
    int exitCode = -1;
    std::string out;
    std::string err;
    uint64_t changesTaken = 0; // the changes the machine's controllers took during the run
};

// The entry run over the mixed machine after `change` has altered its
// firmware-API adapter.
ProgramRun runOnMixed(std::vector<std::string> words, const std::function<void(Sim::AacAdapter&)>& change = {})
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    // Handles are process-wide, so they are released before a new machine is built and again at
    // the end, while this run's machine still exists. A handle kept across runs would outlast its
    // machine.
    UtilFreeHandleResources();
    // Declared before the machine, which is built on its kernel, and therefore destroyed after it.
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = Sim::Machines::buildMachine(spec, sim.kernel());
    // An empty function would throw when called. The change comes before the program starts, so
    // the program finds the altered adapter when it opens it.
    if (change)
        change(*machine.adapters[0]);
    // The program's name takes the first place, as in a real argument list.
    words.insert(words.begin(), "veldran");
    // Holds pointers into the strings of words, so words must not be altered from here until the
    // program returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    // The closing null is part of the array but not of the count, which is taken from words.
    argv.push_back(nullptr);
    ProgramRun run;
    // Taken after the adapter was altered and before the program runs, so the difference covers
    // the run alone.
    const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(),
                                        [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    // Pushes text still buffered by stdio into the capture before it is read.
    std::fflush(stdout);
    std::fflush(stderr);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    run.changesTaken = Sim::Machines::changesTaken(machine) - changesBefore;
    UtilFreeHandleResources();
    return run;
}

// The adapter's error-tuning service with its replies, kept across runs.
struct Tuning {
    // These outlive the run that filled them. The machine is gone once runOnMixed returns, so the
    // tests then look only at what was recorded.
    std::unique_ptr<Sim::AacContainerRouter> router;
    std::unique_ptr<Sim::AacErrorTuning> service;
    std::unique_ptr<Sim::AacErrorTuningReplies> replies;
    // A copy of the Relaxed list, kept so a test can compare it with the list another run sends.
    std::array<unsigned char, 256> relaxed{};
};

// The returned function holds a reference to the Tuning, which must live until the run is over. A
// status other than 0 makes the simulated firmware refuse the request with that code.
std::function<void(Sim::AacAdapter&)> withTuning(Tuning& tuning, uint32_t firmwareStatus = 0)
{
    return [&tuning, firmwareStatus](Sim::AacAdapter& adapter) {
        // The bits are added to the options, so whatever the machine description set stays.
        adapter.model().options |= 1u << 16;
        adapter.model().options3 |= 1u << 30; // error tunables
        tuning.router = std::make_unique<Sim::AacContainerRouter>(adapter);
        tuning.service = std::make_unique<Sim::AacErrorTuning>(adapter);
        tuning.replies = std::make_unique<Sim::AacErrorTuningReplies>(adapter);
        // Commands 31 and 32 are the ones the tests later find in the sent records, 31 for reading
        // a profile's list and 32 for setting one.
        tuning.router->adopt({31, 32, 33});
        // Relaxed: MAX_ALLOWED_CRC_ERROR_COUNT 25 and MAX_RETRY_COUNT 4.
        tuning.relaxed.fill(0);
        // Parameter n takes four bytes from n * 4, lowest byte first: 25 in byte 0 is parameter 0,
        // and 4 in byte 36 is parameter 9.
        tuning.relaxed[0] = 25;
        tuning.relaxed[9 * 4] = 4;
        // The index is the profile number, 3 for Relaxed and 1 for Aggressive.
        tuning.service->lists[3] = tuning.relaxed;
        tuning.service->lists[1].fill(0);
        // Bit n marks parameter n as present, so 0 and 9 match the two thresholds filled above,
        // and the command prints just those.
        tuning.replies->masks[3] = (1u << 0) | (1u << 9);
        tuning.service->firmwareStatus = firmwareStatus;
    };
}

// Same helper as the program's output, with 45 for these longer names.
std::string label(const char* text)
{
    return formattedLabel(1, text, 45);
}

} // namespace

TEST(SwitchesOnMachines, ErrorTunableProfileSavedAndReadBack)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("machine-tunables.cfg");
    Tuning tuning;
    ProgramRun run = runOnMixed({"ERRORTUNABLE", "2", "GETPARAMS", "3", "SAVE", path}, withTuning(tuning));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, label("Error Tunable Profile") + ": Relaxed\n\n" + label("MAX_ALLOWED_CRC_ERROR_COUNT") +
                                 ": 25\n" + label("MAX_RETRY_COUNT") + ": 4\n"))
        << run.out;
    // Stops the test here if nothing was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(tuning.service->sent.empty());
    EXPECT_EQ(tuning.service->sent.back().vmCommand, 31u);
    EXPECT_EQ(tuning.service->sent.back().profile, 3);

    // The saved thresholds go back as a user-defined list.
    Tuning reader;
    run = runOnMixed({"ERRORTUNABLE", "2", "CONFIGPARAMS", "FILE", path}, withTuning(reader));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_FALSE(reader.service->sent.empty());
    const Sim::AacErrorTuning::Sent& set = reader.service->sent.back();
    EXPECT_EQ(set.vmCommand, 32u);
    // 15 selects the user-defined list, in contrast to the 3 the thresholds were read from.
    EXPECT_EQ(set.profile, 15);
    // All 256 bytes are compared, so a parameter missing from the file must arrive as zero.
    EXPECT_EQ(set.list, tuning.relaxed);
    ASSERT_FALSE(reader.replies->sentMasks.empty());
    // The mask survives the file as well: bits 0 and 9 again.
    EXPECT_EQ(reader.replies->sentMasks.back(), (1u << 0) | (1u << 9));

    // SETPROFILE sends the set record with the profile selector alone.
    Tuning profile;
    run = runOnMixed({"ERRORTUNABLE", "2", "SETPROFILE", "2"}, withTuning(profile));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(profile.service->activeProfile, 2);
    ASSERT_FALSE(profile.service->sent.empty());
    EXPECT_EQ(profile.service->sent.back().vmCommand, 32u);
    EXPECT_EQ(profile.service->sent.back().profile, 2);
    // An empty list shows that no thresholds travel with the choice of a profile.
    EXPECT_EQ(profile.service->sent.back().list, (std::array<unsigned char, 256>{}));
}

TEST(SwitchesOnMachines, ErrorTunableRefusalsInTheirWords)
{
    // The three details mean different things by status. With 10014 the first is the profile, with
    // 10016 the parameter. With 10015 they are lowest value, highest value and parameter: 1, 30, 7
    // gives "range of 1 and 30" for parameter 7, and 5, 5, 9 leaves one value, 5, for parameter 9.
    struct Case {
        uint32_t firmwareStatus;
        uint32_t detail1, detail2;
        int32_t detail3;
        const char* text;
    };
    const Case cases[] = {
        {10014, 1, 0, 0, "The profile id (1: Aggressive) requested in the error tunable command is not supported on "
                         "this controller."},
        {10016, 9, 0, 0, "The parameter (MAX_RETRY_COUNT) requested in the error tunable command is not supported on "
                         "this controller."},
        {10015, 1, 30, 7, "The value for parameter (MAX_IO_TIMEOUT_SEC) can be in the range of 1 and 30."},
        {10015, 5, 5, 9, "The value for parameter (MAX_RETRY_COUNT) can only take one value (5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmwareStatus);
        Tuning tuning;
        auto change = [&](Sim::AacAdapter& adapter) {
            // Must run first: it creates the replies object that the next lines fill.
            withTuning(tuning, c.firmwareStatus)(adapter);
            tuning.replies->detail1 = c.detail1;
            tuning.replies->detail2 = c.detail2;
            tuning.replies->detail3 = c.detail3;
        };
        // The words are the same in each case, so the differing texts can only come from the
        // status and details in the reply.
        ProgramRun run = runOnMixed({"ERRORTUNABLE", "2", "CONFIGPARAMS", "MAX_IO_TIMEOUT_SEC", "40"}, change);
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        // The reason has to stand directly before the failure line, with one blank line between.
        EXPECT_TRUE(has(run.out, std::string(c.text) + "\n\nCommand failed.\n")) << run.out;
    }
}

TEST(SwitchesOnMachines, PbsiSettingsOfTheAdapter)
{
    // Each run replaces the service, so a check after a run sees that run's requests only.
    std::unique_ptr<Sim::AacHardwareServices> services;
    auto withPbsi = [&](uint8_t configuration) {
        // The configuration is captured by value, because this inner function is called after
        // withPbsi has returned.
        return [&services, configuration](Sim::AacAdapter& adapter) {
            adapter.model().options |= 1u << 16;
            adapter.model().options4 |= 1u << 5; // PBSI
            services = std::make_unique<Sim::AacHardwareServices>(adapter);
            services->pbsiConfiguration = configuration;
            services->pbsiSlaveAddress = 0x20;
        };
    };
    ProgramRun run = runOnMixed({"SETPBSICONFIG", "2", "PBSI", "DISABLE"}, withPbsi(0x0B));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_FALSE(services->pbsiRequests.empty());
    const Sim::AacHardwareServices::PbsiRequest written = services->pbsiRequests.back();
    // Subcommand 1 is a set and 0 a read; the checks below tell the two apart by it.
    EXPECT_EQ(written.subCommand, 1u);
    // Disabling clears the whole byte, 0x0B to 0, not just one bit.
    EXPECT_EQ(written.configuration, 0);
    EXPECT_EQ(written.slaveAddress, 0x20);

    // Each form changes its bits of the configuration byte (400 kHz with
    // clock stretching: 0x0B) and keeps the slave address.
    struct Form {
        std::vector<std::string> words;
        uint8_t from, sent;
    };
    // From 0x0B, binary 1011, frequency 2 turns the low two bits from 3 to 2 and gives 0x0A.
    // Disabling the clock stretch clears 0x08 and gives 0x03. Enabling from 0 sends 0x03, so the
    // low two bits are set and the stretch stays off.
    const Form forms[] = {
        {{"SETPBSICONFIG", "2", "FREQUENCY", "2"}, 0x0B, 0x0A},
        {{"SETPBSICONFIG", "2", "CLOCKSTRETCH", "DISABLE"}, 0x0B, 0x03},
        {{"SETPBSICONFIG", "2", "PBSI", "ENABLE"}, 0x00, 0x03},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.words[2]);
        run = runOnMixed(form.words, withPbsi(form.from));
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_FALSE(services->pbsiRequests.empty());
        EXPECT_EQ(services->pbsiRequests.back().subCommand, 1u);
        EXPECT_EQ(services->pbsiRequests.back().configuration, form.sent);
        EXPECT_EQ(services->pbsiRequests.back().slaveAddress, 0x20);
    }

    // With a configuration of 0 there is no frequency to name, hence the NA, while the slave
    // address is printed all the same.
    run = runOnMixed({"GETPBSICONFIG", "2"}, withPbsi(0x00));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Two reads and nothing more: the adapter's open reads its power-backup
    // record through the same request (an empty payload, so a read), then
    // the command reads the record it prints.
    ASSERT_EQ(services->pbsiRequests.size(), 2u);
    for (const Sim::AacHardwareServices::PbsiRequest& request : services->pbsiRequests)
        EXPECT_EQ(request.subCommand, 0u);
    EXPECT_TRUE(has(run.out, "PBSI Frequency is NA.\nPBSI Slave Address is 0x20.\n")) << run.out;
    EXPECT_TRUE(has(run.out, "\nPBSI feature is not enabled.Please enable PBSI feature to use it.\n")) << run.out;

    // An address beyond one byte is refused before anything is sent.
    run = runOnMixed({"SETPBSICONFIG", "2", "SLAVEADDRESS", "300"}, withPbsi(0x0B));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(has(run.out, "Invalid option specified\n"));
    // The list need not be empty, as opening the adapter reads the record. What must be missing is
    // a set.
    for (const Sim::AacHardwareServices::PbsiRequest& request : services->pbsiRequests)
        EXPECT_NE(request.subCommand, 1u);
    // 44 fits in a byte and is read as decimal. The reverse of the forms above: the address
    // changes and the configuration byte stays.
    run = runOnMixed({"SETPBSICONFIG", "2", "SLAVEADDRESS", "44"}, withPbsi(0x0B));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_FALSE(services->pbsiRequests.empty());
    EXPECT_EQ(services->pbsiRequests.back().slaveAddress, 44);
    EXPECT_EQ(services->pbsiRequests.back().configuration, 0x0B);
}

// A setting the adapter's services took (an error-tuning profile, a PBSI
// configuration) is a change the adapter counts; a refused one, and a
// read, none.
TEST(SwitchesOnMachines, ASettingTakenIsAChangeTheAdapterCounts)
{
    // Two objects, because the table below binds both functions before the first run starts.
    Tuning taking, refusing;
    std::unique_ptr<Sim::AacHardwareServices> services;
    // Both PBSI cases share this function; each run creates the service anew from 0x0B.
    const auto withPbsi = [&services](Sim::AacAdapter& adapter) {
        adapter.model().options |= 1u << 16;
        adapter.model().options4 |= 1u << 5; // PBSI
        services = std::make_unique<Sim::AacHardwareServices>(adapter);
        services->pbsiConfiguration = 0x0B;
    };
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::function<void(Sim::AacAdapter&)> change;
        bool counted;
    };
    // The refused profile fails through status 10014 from the simulated firmware, so the request
    // does reach the adapter and still must not be counted.
    const Case cases[] = {
        {"an error-tuning profile taken", {"ERRORTUNABLE", "2", "SETPROFILE", "2"}, withTuning(taking), true},
        {"an error-tuning profile refused", {"ERRORTUNABLE", "2", "SETPROFILE", "1"}, withTuning(refusing, 10014),
         false},
        {"a PBSI configuration taken", {"SETPBSICONFIG", "2", "PBSI", "DISABLE"}, withPbsi, true},
        {"a PBSI configuration read", {"GETPBSICONFIG", "2"}, withPbsi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runOnMixed(c.words, c.change);
        // Only zero or not zero is compared; how many changes one setting makes is left open.
        EXPECT_EQ(c.counted, run.changesTaken != 0) << run.out << run.err;
    }
}

// The alarm records the adapter receives for each state asked, from an
// enabled alarm (flags 0x03) and a disabled one (0x00): off disables it,
// on enables it, silence sounds nothing and test sounds it for the mode's
// time (all bits set); a disabled alarm is enabled before it is silenced
// or tested. The state it already has sends nothing.
TEST(SwitchesOnMachines, AlarmOfTheAdapter)
{
    std::unique_ptr<Sim::AacAlarm> alarm;
    auto withAlarm = [&](uint8_t flags) {
        // The flags are captured by value, since the function is called only after withAlarm has
        // returned.
        return [&alarm, flags](Sim::AacAdapter& adapter) {
            adapter.model().options |= 1u << 11; // an alarm
            alarm = std::make_unique<Sim::AacAlarm>(adapter);
            alarm->setRecord(flags, 0);
        };
    };
    using Sent = Sim::AacAlarm::Sent;
    constexpr uint32_t Set = Sim::AacAlarm::SetState, Sound = Sim::AacAlarm::OnOff;
    struct Case {
        uint8_t flags;
        const char* state;
        std::vector<Sent> sent;
    };
    // From 0x00 the rows for silence and test expect two records, and their order matters: the
    // state is set to 0x02 first, then the sounding is asked for.
    const Case cases[] = {
        {0x03, "off", {{Set, 0x00, 0}}},
        {0x03, "silence", {{Sound, 0x00, 0}}},
        {0x03, "test", {{Sound, 0x01, 0xFFFFFFFF}}},
        {0x00, "on", {{Set, 0x02, 0}}},
        {0x00, "silence", {{Set, 0x02, 0}, {Sound, 0x00, 0}}},
        {0x00, "test", {{Set, 0x02, 0}, {Sound, 0x01, 0xFFFFFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.flags));
        ProgramRun run = runOnMixed({"SETALARM", "2", c.state}, withAlarm(c.flags));
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<Sent> sent = alarm->sent();
        // A differing count ends the test here, before the loop indexes both lists.
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].subcommand, c.sent[i].subcommand) << i;
            EXPECT_EQ(sent[i].flags, c.sent[i].flags) << i;
            EXPECT_EQ(sent[i].soundingTime, c.sent[i].soundingTime) << i;
        }
    }

    // The explicit uint8_t gives both pairs one type, which the braced list needs.
    for (const auto& already : {std::make_pair(uint8_t{0x03}, "on"), std::make_pair(uint8_t{0x00}, "off")}) {
        ProgramRun run = runOnMixed({"SETALARM", "2", already.second}, withAlarm(already.first));
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        // The alarm command's refusals are looked for on the error stream, unlike the monitor-log
        // refusal below.
        EXPECT_TRUE(has(run.err, "The controller alarm is already in the requested state.\n")) << run.err;
        EXPECT_TRUE(alarm->sent().empty());
    }

    // Without the alarm feature nothing is asked.
    ProgramRun run = runOnMixed({"SETALARM", "2", "on"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.err, "The requested feature is not enabled on this controller.\n"));
}

TEST(SwitchesOnMachines, MonitorLogSeverityAboveTheAdaptersHighest)
{
    auto withHistory = [](Sim::AacAdapter& adapter) {
        adapter.model().options |= 1u << 16;
        adapter.model().options3 |= 1u << 25; // monitor log
        adapter.model().historyLogLevel = 4;
    };
    // Level 6 is above the adapter's highest of 4, and the refusal names that limit, not the level
    // asked for.
    ProgramRun run = runOnMixed({"SETMONITORLOGSEVERITY", "2", "6"}, withHistory);
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "\nThe monitor log severity level cannot be greater than Warning (4) level.\n")) << run.out;
}
