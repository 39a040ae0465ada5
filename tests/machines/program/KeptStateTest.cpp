// A simulated machine's state kept from one run of veldran-sim to the next
// in a state file: the command lines that changed the machine are kept and
// replayed, those that only read it are not, and a file that is not one of
// ours is refused before anything runs.
#include "tests/machines/MachineRun.h"
#include "tests/machines/SimulatedProgram.h"
#include "simulator/drives/KeptSecret.h"
#include "simulator/drives/SimDriveFirmware.h"
#include "simulator/machines/framework/FrameworkTapeDrive.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/kept/ChangeLimit.h"
#include "simulator/machines/kept/KeptFiles.h"
#include "simulator/machines/kept/KeptRuns.h"
#include "simulator/machines/kept/NamedFileReads.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SimulatedProgramRun;
using MachineRun::MixedMachineTest;
using Sim::Machines::CommandLine;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KeptRuns, CommandLinesComeBackWordForWord)
{
    const std::vector<CommandLine> lines = {
        {"SETNAME", "1", "LOGICALDRIVE", "0", "NEWNAME"},
        {"SETNAME", "1", "LOGICALDRIVE", "0", "two words"},
        {"PLAYCONFIG", "a\\b\tc\nd", ""},
        {"X", "", "", "\\t"},
        {"PLAYCONFIG", std::string("\0abc/a\tb.xml", 12), std::string("\0/x", 3)},
    };
    for (const CommandLine& words : lines) {
        const std::string line = Sim::Machines::encodeCommandLine(words);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        CommandLine back;
        ASSERT_TRUE(Sim::Machines::decodeCommandLine(line, back)) << line;
        EXPECT_EQ(back, words) << line;
    }
    // Lines no encoding makes: a lone or unknown escape, a line end inside,
    // nothing at all.
    for (const std::string& bad :
         std::vector<std::string>{"A\\", "A\\x", "A\rB", std::string("A\0B", 3), "", "A\\k", "\\k\\kA"}) {
        CommandLine words;
        EXPECT_FALSE(Sim::Machines::decodeCommandLine(bad, words)) << bad;
    }
}

// A run kept with the changes it took (one a signal ended) comes back with
// their number; a line whose number is not one is refused whole.
TEST(KeptRuns, ARunKeptWithItsChangesComesBackWithThem)
{
    const TestSupport::ScratchDir scratch;
    const std::string path = scratch.path() + "/m.runs";
    std::string error;
    ASSERT_TRUE(Sim::Machines::appendKeptRun(path, {"SETNAME", "1", "LOGICALDRIVE", "0", "A"}, error)) << error;
    ASSERT_TRUE(Sim::Machines::appendKeptRun(path, {"PLAYCONFIG", "\\c9", "x.log"}, error, {}, 35)) << error;
    std::vector<Sim::Machines::KeptRun> runs;
    ASSERT_TRUE(Sim::Machines::readKeptRuns(path, runs, error)) << error;
    EXPECT_EQ(runs, (std::vector<Sim::Machines::KeptRun>{{{"SETNAME", "1", "LOGICALDRIVE", "0", "A"}, 0},
                                                         {{"PLAYCONFIG", "\\c9", "x.log"}, 35}}));
    for (const char* bad : {"\\c\tA", "\\c0\tA", "\\c1x\tA", "\\c12", "\\c12\t", "\\c99999999999999999999\tA"}) {
        const std::string file = scratch.write("bad.runs", std::string("SETNAME\t1\n") + bad + "\n");
        EXPECT_FALSE(Sim::Machines::readKeptRuns(file, runs, error)) << bad;
        EXPECT_TRUE(runs.empty()) << bad;
    }
}

// The framework-family controller's write of a logical drive's name.
constexpr uint8_t LabelLogicalDrive = 0x57;

// What counts as a change a controller took, on one machine run after run:
// every kind of change either family takes, and nothing that is refused
// (by the program, by the firmware-API adapter, by the framework-family
// controller), only read, mistyped or asked for help.
TEST_F(MixedMachineTest, AChangeIsWhatAControllerTookAndNothingElse)
{
    const TestSupport::ScratchDir scratch;
    struct Case {
        const char* what;
        std::vector<std::string> words;
        bool changed;
        bool frameworkRefuses = false;
        bool adapterRefuses = false;
    };
    const Case cases[] = {
        {"a listing of the framework-family controller", {"GETCONFIG", "1", "AL"}, false},
        {"a listing of the firmware-API adapter", {"GETCONFIG", "2", "AL"}, false},
        {"a display", {"BOOTDEVICE", "2", "DISPLAYBOOTDEVICE"}, false},
        {"a help request", {"SETNAME"}, false},
        {"a mistyped command word", {"SETNAM", "2", "LOGICALDRIVE", "1", "Typo"}, false},
        {"a drive that is not there", {"SETNAME", "2", "LOGICALDRIVE", "9", "None"}, false},
        {"a feature the adapter lacks", {"CPLD", "2", "FLASHUPDATE", "noprompt"}, false},
        {"a file that is no configuration", {"PLAYCONFIG", "/etc/shadow", scratch.path("play.log")}, false},
        {"a request the adapter refuses", {"CONSISTENCYCHECK", "2", "EVENTNOTIFY", "ENABLE"}, false, false, true},
        {"a write the controller refuses", {"SETNAME", "1", "LOGICALDRIVE", "0", "Refused"}, false, true},
        {"a framework-family write", {"SETNAME", "1", "LOGICALDRIVE", "0", "Renamed1"}, true},
        {"a firmware-API name", {"SETNAME", "2", "LOGICALDRIVE", "1", "Renamed2"}, true},
        {"a firmware-API setting", {"FAILOVER", "2", "on"}, true},
        {"a firmware-API adapter property", {"SETPERFORM", "2", "2"}, true},
        {"a firmware-API logical drive's power timers", {"SETPOWER", "2", "LD", "0", "slowdown", "3"}, true},
        {"a firmware-API drive error table cleared", {"GETLOGS", "2", "DEVICE", "clear"}, true},
        {"a firmware-API dead-drive log cleared", {"GETLOGS", "2", "DEAD", "clear"}, true},
        {"a firmware-API cache setting", {"SETCACHE", "2", "LOGICALDRIVE", "0", "roff", "noprompt"}, true},
        {"a firmware-API spare taken away", {"SETSTATE", "2", "DEVICE", "0", "5", "RDY", "LOGICALDRIVE", "0", "noprompt"},
         true},
        {"a drive the adapter refuses to make",
         {"CREATE", "2", "LOGICALDRIVE", "NAME", "Refused", "10240", "volume", "0", "5", "noprompt"}, false, false, true},
        {"a firmware-API task", {"TASK", "START", "2", "LOGICALDRIVE", "0", "VERIFY_FIX", "noprompt"}, true},
        {"a firmware-API task stopped", {"TASK", "STOP", "2", "LOGICALDRIVE", "0"}, true},
        {"a firmware-API delete", {"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}, true},
        {"a firmware-API create with its name",
         {"CREATE", "2", "LOGICALDRIVE", "NAME", "Made", "10240", "1", "0", "3", "0", "4", "noprompt"}, true},
        {"a firmware-API spare given", {"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "0", "noprompt"},
         true},
        {"a firmware-API drive taken down", {"SETSTATE", "2", "DEVICE", "0", "4", "DDD", "noprompt"}, true},
    };
    Sim::BmicController& framework = *machine.frameworkControllers.front();
    Sim::AacCreationModel& creation = *machine.creationModels.front();
    for (const Case& c : cases) {
        if (c.frameworkRefuses)
            framework.injectFaultFor(LabelLogicalDrive, Sim::checkCondition(5, 0x24, 0));
        creation.knowsCurrentForm = !c.adapterRefuses;
        const uint64_t before = Sim::Machines::changesTaken(machine);
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine(c.words);
        framework.clearFaults();
        creation.knowsCurrentForm = true;
        EXPECT_EQ(c.changed, Sim::Machines::changesTaken(machine) != before) << c.what << "\n" << run.out;
        if (c.changed) {
            EXPECT_EQ(0, run.exitCode) << c.what << "\n" << run.out;
        } else if (c.frameworkRefuses || c.adapterRefuses) {
            EXPECT_NE(0, run.exitCode) << c.what << "\n" << run.out;
        }
    }
}

// A machine as a run finds it: the named machine, changed by `arrange`
// (when given) as it is built, after the `prepared` command lines; and
// the listing that shows its state.
struct Scene {
    std::string machine = "mixed";
    std::function<void(Sim::Machines::BuiltMachine&)> arrange;
    std::vector<std::vector<std::string>> prepared;
    std::vector<std::string> listing = {"GETCONFIG", "2", "LD"};
};

// The scene's listing after `words` ran on it, the run limited to `limit`
// changes (0: none); `taken` is the number of changes that run took, and
// `exitCode` (when given) its exit code.
std::string listingAfter(const Scene& scene, const std::vector<std::string>& words, uint64_t limit, uint64_t& taken,
                         int* exitCode = nullptr)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(scene.machine, sim.kernel());
    if (scene.arrange)
        scene.arrange(machine);
    for (const std::vector<std::string>& line : scene.prepared)
        EXPECT_EQ(0, MachineRun::runOnBuiltMachine(line).exitCode) << line.front();
    const uint64_t before = Sim::Machines::changesTaken(machine);
    {
        const Sim::Machines::ChangeLimit asFarAsItWent(sim.kernel(), machine, limit);
        const int ran = MachineRun::runOnBuiltMachine(words).exitCode;
        if (exitCode != nullptr)
            *exitCode = ran;
    }
    taken = Sim::Machines::changesTaken(machine) - before;
    const std::string listed = MachineRun::runOnBuiltMachine(scene.listing).out;
    UtilFreeHandleResources();
    return listed;
}

// The same on "mixed", listed by its firmware-API adapter's logical drives.
std::string listingAfter(const std::vector<std::vector<std::string>>& prepared, const std::vector<std::string>& words,
                         uint64_t limit, uint64_t& taken)
{
    Scene scene;
    scene.prepared = prepared;
    return listingAfter(scene, words, limit, taken);
}

// A run kept with the changes it took replays to the state it left: the
// library's requests after a drive is made (its name) and a playback's
// spares and names are changes too, so a replay that stops after the last
// change the run took leaves none of them out.
TEST(KeptRuns, ARunReplayedAsFarAsItsChangesLeavesWhatTheRunLeft)
{
    const TestSupport::ScratchDir scratch;
    const std::string xml = scratch.path("cfg.xml");
    {
        UtilFreeHandleResources();
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        ASSERT_EQ(0, MachineRun::runOnBuiltMachine({"SAVECONFIG", xml, scratch.path("save.log")}).exitCode);
        UtilFreeHandleResources();
    }
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> prepared;
        std::vector<std::string> words;
        const char* shown;
    };
    const Case cases[] = {
        {"a drive made with its name",
         {{"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}},
         {"CREATE", "2", "LOGICALDRIVE", "NAME", "MadeHere", "10240", "1", "0", "3", "0", "4", "noprompt"},
         "Logical Device Name                      : MadeHere\n"},
        {"a playback",
         {{"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"}, {"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}},
         {"PLAYCONFIG", xml, scratch.path("play.log")},
         "Dedicated Hot-Spare                      : 0,5\n"},
    };
    for (const Case& c : cases) {
        uint64_t taken = 0;
        const std::string whole = listingAfter(c.prepared, c.words, 0, taken);
        ASSERT_NE(0u, taken) << c.what;
        EXPECT_TRUE(contains(whole, c.shown)) << c.what << "\n" << whole;
        uint64_t replayedTaken = 0;
        EXPECT_EQ(whole, listingAfter(c.prepared, c.words, taken, replayedTaken)) << c.what;
        EXPECT_EQ(taken, replayedTaken) << c.what;
    }
}

// What the devices behind either family take counts as they take it, on
// the machines that have them: an enclosure processor's image and its
// identify light, a phy's counters read and cleared, the protection of a
// drive around an image it refused, a drive's boot record, a SAS drive's
// image made for it. A kept run replays to the listing it left; a request
// refused (an image kind the processor does not take, bytes that are no
// image of a SAS drive, an ATA command to one, a tape's refused piece) is
// not kept.
TEST(KeptRuns, EveryChangeADeviceTookIsKeptAndReplaysAndARefusalIsNot)
{
    const TestSupport::ScratchDir scratch;
    std::string image(10000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    const std::string expanderImage = scratch.write("expander.bin", image);
    const std::vector<uint8_t> foreign = Sim::driveFirmwareImage("SIMSATA 1T", "A202", 40000);
    const std::string foreignImage = scratch.write("foreign.bin", std::string(foreign.begin(), foreign.end()));
    const std::string tapeImage = scratch.write("tape.bin", std::string(70000, 'T'));
    const std::vector<uint8_t> sasImage = Sim::driveFirmwareImage("SAS 600G 12G", "S102", 40000);
    const std::string madeForTheDrive = scratch.write("sas.bin", std::string(sasImage.begin(), sasImage.end()));
    const std::string threeBytes = scratch.write("three.bin", "abc");
    std::vector<std::string> ataToSas = {"PASSTHROUGH", "1", "0", "0", "notransferwithsense", "[", "85", "06", "20", "00",
                                         "DA", "00", "00", "00", "00", "00", "4F", "00", "C2", "00", "B0", "00", "]"};
    ataToSas.push_back("noprompt");
    constexpr uint16_t Tape = 100;
    const auto refusingTape = [](Sim::Machines::BuiltMachine& machine) {
        Sim::Machines::giveTapeDrive(machine, 0, Tape, Sim::Machines::simulatedTapeIdentity())->refusedWriteBuffer = 1;
    };
    struct Case {
        const char* what;
        Scene scene;
        std::vector<std::string> words;
        bool changed;
    };
    const Case cases[] = {
        {"an expander image through the adapter's pass-through",
         {"firmware-cage", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"EXPANDERUPGRADE", "1", "ENCLOSURE", "1", "0", "4096", "EXPANDER", expanderImage, "7", "noprompt"}, true},
        {"an expander image behind the framework-family controller",
         {"framework-aac", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "2", "0", "4096", "EXPANDER", expanderImage, "7", "noprompt"},
         true},
        {"an image kind the processor does not take", {"firmware-cage", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"EXPANDERUPGRADE", "1", "ENCLOSURE", "1", "0", "1024", "CPLD", expanderImage, "noprompt"}, false},
        {"the enclosure's identify light", {"firmware-cage", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"IDENTIFY", "1", "DEVICE", "1", "0", "START"}, true},
        {"the adapter's phy counters read and cleared", {"firmware-cage", {}, {}, {"PHYERRORLOG", "1"}},
         {"PHYERRORLOG", "1"}, true},
        {"a drive protected and released around an image it refused", {"mixed", {}, {}, {"GETCONFIG", "2", "PD"}},
         {"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", foreignImage, "7", "noprompt"}, true},
        {"a drive's boot record",
         {"mixed", {}, {{"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}}, {"GETCONFIG", "2", "PD"}},
         {"TASK", "START", "2", "DEVICE", "0", "3", "INITIALIZE", "noprompt"}, true},
        {"a SAS drive's image behind the framework-family controller", {"mixed", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", madeForTheDrive, "7", "noprompt"}, true},
        {"three bytes a SAS drive refuses as an image", {"mixed", {}, {}, {"GETCONFIG", "1", "PD"}},
         {"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", threeBytes, "7", "noprompt"}, false},
        {"an ATA command a SAS drive refuses", {"mixed", {}, {}, {"GETCONFIG", "1", "PD"}}, ataToSas, false},
        {"a tape's refused first piece", {"mixed", refusingTape, {}, {"GETCONFIG", "1", "PD"}},
         {"IMAGEUPDATE", "1", "DEVICE", "0", std::to_string(Tape), "32768", tapeImage, "239", "3", "noprompt"},
         false},
    };
    for (const Case& c : cases) {
        uint64_t taken = 0;
        int exitCode = -1;
        const std::string whole = listingAfter(c.scene, c.words, 0, taken, &exitCode);
        EXPECT_EQ(c.changed, taken != 0) << c.what;
        if (!c.changed) {
            EXPECT_NE(0, exitCode) << c.what;
            continue;
        }
        uint64_t replayedTaken = 0;
        EXPECT_EQ(whole, listingAfter(c.scene, c.words, taken, replayedTaken)) << c.what;
        EXPECT_EQ(taken, replayedTaken) << c.what;
    }
}

// The state's own file, in a scratch folder of the test.
class KeptState : public testing::Test {
protected:
    Outcome run(const std::vector<std::string>& words, bool kept = true)
    {
        std::vector<std::string> line = words;
        line.insert(line.begin(), "mixed");
        if (kept)
            line.insert(line.begin(), "--state=" + state());
        return runSimulated(folder, line);
    }
    std::string state() const { return folder.path + "/mixed.runs"; }

    Folder folder;
};

TEST_F(KeptState, AChangeShowsInTheNextRunAndAFreshMachineHasItsFirstState)
{
    ASSERT_FALSE(folder.path.empty());
    const Outcome before = run({"GETCONFIG", "2", "LD", "0"});
    ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
    EXPECT_FALSE(contains(before.out, "Renamed1")) << before.out;

    const Outcome renamed = run({"SETNAME", "2", "LOGICALDRIVE", "0", "Renamed1"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
    const Outcome after = run({"GETCONFIG", "2", "LD", "0"});
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_TRUE(contains(after.out, "Renamed1")) << after.out;
    // The replayed run printed nothing; only this run's listing is there.
    EXPECT_EQ(after.out.find("Controllers Found"), after.out.rfind("Controllers Found")) << after.out;
    // Only the change was kept.
    std::vector<Sim::Machines::KeptRun> kept;
    std::string error;
    ASSERT_TRUE(Sim::Machines::readKeptRuns(state(), kept, error)) << error;
    EXPECT_EQ(kept, (std::vector<Sim::Machines::KeptRun>{{{"SETNAME", "2", "LOGICALDRIVE", "0", "Renamed1"}, 0}}));

    // Without the state the machine is the one it was built as.
    const Outcome fresh = run({"GETCONFIG", "2", "LD", "0"}, false);
    EXPECT_EQ(fresh.out, before.out);
}

// A password is not kept: the runs file holds its stand-in, which replays
// the same change, and the next run's drive takes the password itself (and
// no other) as before.
TEST_F(KeptState, APasswordIsKeptByItsStandInAndStillMatches)
{
    ASSERT_FALSE(folder.path.empty());
    const Outcome set = run({"ATAPASSWORD", "1", "SET", "Old-pw-6", "0", "6", "noprompt"});
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
    const std::string kept = slurp(state());
    EXPECT_FALSE(contains(kept, "Old-pw-6")) << kept;
    EXPECT_TRUE(contains(kept, Sim::keptStandIn("Old-pw-6"))) << kept;

    // The replayed password is still set, and only the password matches.
    const Outcome again = run({"ATAPASSWORD", "1", "SET", "New-pw-7", "0", "6", "noprompt"});
    EXPECT_EQ(again.exitCode, 1) << again.out;
    EXPECT_TRUE(contains(again.out, "Password already exists.")) << again.out;
    const Outcome wrong = run({"ATAPASSWORD", "1", "CLEAR", "Wrong-pw", "0", "6", "noprompt"});
    EXPECT_NE(wrong.exitCode, 0) << wrong.out;
    const Outcome cleared = run({"ATAPASSWORD", "1", "CLEAR", "Old-pw-6", "0", "6", "noprompt"});
    EXPECT_EQ(cleared.exitCode, 0) << cleared.out << cleared.err;
    EXPECT_FALSE(contains(slurp(state()), "Old-pw-6"));
    // Cleared for good: a new password may be set.
    const Outcome fresh = run({"ATAPASSWORD", "1", "SET", "New-pw-7", "0", "6", "noprompt"});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
    EXPECT_FALSE(contains(slurp(state()), "New-pw-7"));
}

// The stand-in's text typed by the user is a wrong password, as it would be
// on a real drive, which holds the password itself: the run is refused and
// not kept, so the next run (which replays the kept ones) finds the
// password still set, as the refused run left it.
TEST_F(KeptState, TypingTheStandInIsAWrongPasswordAndTheReplayAgrees)
{
    ASSERT_FALSE(folder.path.empty());
    const Outcome set = run({"ATAPASSWORD", "1", "SET", "Old-pw-6", "0", "6", "noprompt"});
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
    const std::string keptBefore = slurp(state());

    const Outcome standIn = run({"ATAPASSWORD", "1", "CLEAR", Sim::keptStandIn("Old-pw-6"), "0", "6", "noprompt"});
    EXPECT_NE(standIn.exitCode, 0) << standIn.out;
    // The drive refused what was sent: kept, by the stand-in of what was
    // typed, which replays the same refusal.
    EXPECT_FALSE(contains(slurp(state()).substr(keptBefore.size()), Sim::keptStandIn("Old-pw-6") + "\t"));
    const Outcome again = run({"ATAPASSWORD", "1", "SET", "New-pw-7", "0", "6", "noprompt"});
    EXPECT_EQ(again.exitCode, 1) << again.out;
    EXPECT_TRUE(contains(again.out, "Password already exists.")) << again.out;

    // The password itself still clears it, and that replays.
    const Outcome cleared = run({"ATAPASSWORD", "1", "CLEAR", "Old-pw-6", "0", "6", "noprompt"});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.out << cleared.err;
    const Outcome fresh = run({"ATAPASSWORD", "1", "SET", "New-pw-7", "0", "6", "noprompt"});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
}

// The failing machine's drive was locked the older way (its field holds
// the password from its second character on): a clear typed there is kept
// by the stand-in of the password as typed, and stays done.
TEST(KeptRuns, AClearOfADriveLockedTheOlderWayStaysDone)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = "--state=" + folder.path + "/failing.runs";
    const std::vector<std::string> clear = {state, "failing", "ATAPASSWORD", "1", "CLEAR", "Old-pw-6", "0", "6", "noprompt"};
    const Outcome cleared = runSimulated(folder, clear);
    ASSERT_EQ(cleared.exitCode, 0) << cleared.out << cleared.err;
    // Nothing left to clear, and a new password may be set.
    const Outcome again = runSimulated(folder, clear);
    EXPECT_NE(again.exitCode, 0) << again.out;
    const Outcome set = runSimulated(folder, {state, "failing", "ATAPASSWORD", "1", "SET", "New-pw-7", "0", "6", "noprompt"});
    EXPECT_EQ(set.exitCode, 0) << set.out << set.err;
}

TEST(KeptRuns, AStandInMatchesItsPasswordAndATypedStandInNothingElse)
{
    const auto field = [](const std::string& text) {
        std::vector<uint8_t> bytes(32, 0);
        std::copy(text.begin(), text.end(), bytes.begin());
        return bytes;
    };
    const std::string standIn = Sim::keptStandIn("pw1");
    struct Case {
        const char* what;
        std::string held;
        bool heldIsStandIn;
        std::string given;
        bool givenIsStandIn;
        bool matches;
    };
    const Case cases[] = {
        {"the password typed", "pw1", false, "pw1", false, true},
        {"another password typed", "pw1", false, "pw2", false, false},
        {"a replayed set, the password typed", standIn, true, "pw1", false, true},
        {"a replayed set, the stand-in typed", standIn, true, standIn, false, false},
        {"a replayed set and clear", standIn, true, standIn, true, true},
        {"a password of the machine's own, replayed", "pw1", false, standIn, true, true},
        {"a replayed set, another password replayed", standIn, true, Sim::keptStandIn("pw2"), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, Sim::passwordMatches(field(c.held), c.heldIsStandIn, field(c.given), c.givenIsStandIn))
            << c.what;
}

TEST(KeptRuns, SecretsAreReplacedByTheirStandIns)
{
    const std::string standIn = Sim::keptStandIn("pw1");
    EXPECT_EQ(standIn, Sim::keptStandIn("pw1"));
    EXPECT_NE(standIn, Sim::keptStandIn("pw2"));
    struct Case {
        CommandLine words;
        CommandLine kept;
    };
    const Case cases[] = {
        {{"atapassword", "1", "CLEAR", "pw1", "0", "6"}, {"atapassword", "1", "CLEAR", standIn, "0", "6"}},
        {{"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "pw1", "PATTERN", "2"},
         {"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", standIn, "PATTERN", "2"}},
        {{"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "PATTERN", "3", "noprompt"},
         {"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "PATTERN", "3", "noprompt"}},
        {{"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "noprompt"},
         {"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "noprompt"}},
        {{"SETNAME", "1", "LOGICALDRIVE", "0", "pw1"}, {"SETNAME", "1", "LOGICALDRIVE", "0", "pw1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, Sim::Machines::withoutSecrets(c.words)) << c.words.front();
    // The places the program itself reads as secrets, on a line whose task
    // word is mistyped, are kept as stand-ins too (each once).
    const CommandLine mistyped = {"TASK", "START", "1", "DEVICE", "0", "6", "SECURE_ERASE", "20250101"};
    const CommandLine keptMistyped = {"TASK",         "START", "1", "DEVICE", "0", "6",
                                      "SECURE_ERASE", Sim::keptStandIn("20250101")};
    EXPECT_EQ(keptMistyped, Sim::Machines::withoutSecrets(mistyped, {7, 7}));
    const CommandLine typed = {"atapassword", "1", "CLEAR", "pw1", "0", "6"};
    EXPECT_EQ((CommandLine{"atapassword", "1", "CLEAR", standIn, "0", "6"}), Sim::Machines::withoutSecrets(typed, {3}));
}

// The framework-family controller's serial console and the reports that
// read it change nothing on the controller: the console only answers the
// lines it is given, so neither the log, the console nor the support
// archive is kept, while a change after them still is.
TEST_F(KeptState, ReadingTheSerialConsoleIsNotKept)
{
    ASSERT_FALSE(folder.path.empty());
    struct Case {
        std::vector<std::string> words;
        std::string input;
    };
    const Case cases[] = {
        {{"GETLOGS", "1", "UART"}, ""},
        {{"UARTLOG", "1", "CONSOLE"}, "help\nshow\nexit\n"},
        {{"SAVESUPPORTARCHIVE", folder.path}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        std::vector<std::string> line = c.words;
        line.insert(line.begin(), {"--state=" + state(), "mixed"});
        const Outcome read = runSimulated(folder, line, &c.input);
        EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
        std::vector<Sim::Machines::KeptRun> kept;
        std::string error;
        ASSERT_TRUE(Sim::Machines::readKeptRuns(state(), kept, error)) << error;
        EXPECT_TRUE(kept.empty()) << Sim::Machines::encodeCommandLine(kept.front().words);
    }
    const Outcome renamed = run({"SETNAME", "1", "LOGICALDRIVE", "0", "AfterLogs"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
    std::vector<Sim::Machines::KeptRun> kept;
    std::string error;
    ASSERT_TRUE(Sim::Machines::readKeptRuns(state(), kept, error)) << error;
    EXPECT_EQ(kept, (std::vector<Sim::Machines::KeptRun>{{{"SETNAME", "1", "LOGICALDRIVE", "0", "AfterLogs"}, 0}}));
}

// The machine's /var/log is kept beside the runs file: the support archive
// saved to its default folder is there after the run, and the next run
// finds it where the program left it.
TEST_F(KeptState, TheMachinesVarLogOutlivesTheRun)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string kept = folder.path + "/mixed.var-log";
    EXPECT_EQ(kept, Sim::Machines::keptLogFolder(state()));
    const Outcome saved = run({"SAVESUPPORTARCHIVE"});
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    // Named where it is after the run.
    EXPECT_TRUE(contains(saved.out, "The logs are saved in relevant folders in " + kept + "/Support\n")) << saved.out;
    struct stat support {};
    ASSERT_EQ(0, ::lstat((kept + "/Support").c_str(), &support)) << saved.out;
    EXPECT_TRUE(S_ISDIR(support.st_mode));
    struct stat folderMode {};
    ASSERT_EQ(0, ::lstat(kept.c_str(), &folderMode));
    EXPECT_EQ(0700u, folderMode.st_mode & 0777u);

    // The next run (another process) writes below the same folder and
    // leaves what was there.
    const Outcome listed = run({"GETCONFIG", "1", "AD"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(0, ::lstat((kept + "/Support").c_str(), &support));

    // A kept folder that is a link, or a file, is refused before anything runs.
    ASSERT_EQ(0, std::system(("rm -rf " + shellWord(kept) + " && ln -s /tmp " + shellWord(kept)).c_str()));
    const Outcome refused = run({"GETCONFIG", "1", "AD"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_TRUE(contains(refused.err, "is not a folder")) << refused.err;
}

// The kept /var/log is reached through the folder the run checked, never
// by its name again: another user who may write beside it and puts a link
// in its place while the run writes there (here while the console waits
// for its next line) has nothing written where the link points; the run's
// logs go on in the folder it checked.
TEST_F(KeptState, AKeptFolderExchangedForALinkMidRunIsNotWrittenThrough)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string kept = Sim::Machines::keptLogFolder(state());
    const std::string moved = folder.path + "/moved.var-log";
    const std::string elsewhere = folder.path + "/elsewhere";
    ASSERT_EQ(0, ::mkdir(elsewhere.c_str(), 0700));
    int input[2];
    ASSERT_EQ(0, ::pipe2(input, O_CLOEXEC));
    const pid_t console =
        startSimulated({"--state=" + state(), "mixed", "UARTLOG", "1", "CONSOLE"}, input[0], -1, "", folder.path);
    ::close(input[0]);
    ASSERT_GT(console, 0);
    // The run is writing in the kept folder once the console's log is there.
    struct stat seen {};
    for (int i = 0; i < 600 && ::stat((kept + "/Controller_1_log.txt").c_str(), &seen) != 0; ++i)
        ::usleep(50000);
    const bool started = ::stat((kept + "/Controller_1_log.txt").c_str(), &seen) == 0;
    const bool exchanged =
        started && ::rename(kept.c_str(), moved.c_str()) == 0 && ::symlink(elsewhere.c_str(), kept.c_str()) == 0;
    const std::string lines = "help\nexit\n";
    EXPECT_EQ(static_cast<ssize_t>(lines.size()), ::write(input[1], lines.data(), lines.size()));
    ::close(input[1]);
    int status = 0;
    ASSERT_EQ(console, ::waitpid(console, &status, 0));
    ASSERT_TRUE(started) << "the console's log was never made in the kept folder";
    ASSERT_TRUE(exchanged);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "a log was written where the link points";
    EXPECT_TRUE(contains(slurp(moved + "/Controller_1_log.txt"), "Commands: help, show, exit"));
    EXPECT_EQ(0, ::stat((moved + "/QelmEvt.log").c_str(), &seen));
}

// SAVECONFIG and PLAYCONFIG name their files in the kept folder, where
// they are after the run, not in the run's root that is gone by then.
TEST_F(KeptState, TheConfigurationLogsAreNamedWhereTheyAreKept)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string kept = folder.path + "/mixed.var-log/";
    const Outcome saved = run({"SAVECONFIG"});
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_TRUE(contains(saved.out, "The Input XML Configuration file is  : " + kept + "saveconfig.xml\n")) << saved.out;
    EXPECT_TRUE(contains(saved.out, "The log file is  : " + kept + "saveconfig.log\n")) << saved.out;
    struct stat file {};
    EXPECT_EQ(0, ::stat((kept + "saveconfig.xml").c_str(), &file));
    EXPECT_EQ(0, ::stat((kept + "saveconfig.log").c_str(), &file));

    const Outcome played = run({"PLAYCONFIG", kept + "saveconfig.xml"});
    EXPECT_TRUE(contains(played.out, "The log file is  : " + kept + "playconfig.log\n")) << played.out;
    EXPECT_EQ(0, ::stat((kept + "playconfig.log").c_str(), &file)) << played.out;
}

// The serial console's log is named in the kept folder too, where the
// file is after the run.
TEST_F(KeptState, TheConsoleLogIsNamedWhereItIsKept)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string kept = folder.path + "/mixed.var-log/Controller_1_log.txt";
    const std::string input = "help\nexit\n";
    const Outcome console = runSimulated(folder, {"--state=" + state(), "mixed", "UARTLOG", "1", "CONSOLE"}, &input);
    ASSERT_EQ(console.exitCode, 0) << console.out << console.err;
    EXPECT_TRUE(contains(console.out, "Content will be saved to file: " + kept + "\n")) << console.out;
    EXPECT_TRUE(contains(slurp(kept), "Commands: help, show, exit")) << kept;
}

// The event log a run could not write is named where it is kept, not in
// the run's root that is gone by then.
TEST_F(KeptState, TheEventLogsFailureNamesWhereTheLogIsKept)
{
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(0, run({"GETVERSION"}).exitCode);
    const std::string log = Sim::Machines::keptLogFolder(state()) + "/QelmEvt.log";
    std::string entries = "3\n";
    for (int i = 0; i < 3; ++i)
        entries += std::string(400, 'x') + "\n";
    std::ofstream(log, std::ios::trunc) << entries;
    // The log's next text is larger than the file-size limit lets a file be.
    const int status = std::system(("cd " + shellWord(folder.path) + " && ulimit -f 1 && " +
                                    shellWord(VELDRAN_SIM_PATH) + " --state=" + shellWord(state()) +
                                    " mixed GETVERSION >/dev/null 2>err")
                                       .c_str());
    const std::string said = slurp(folder.path + "/err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << said;
    EXPECT_TRUE(
        contains(said, "The log file " + log + " could not be written: File too large; it is left as it was.\n"))
        << said;
    EXPECT_EQ(entries, slurp(log));
}

// The "Size" lines of a listing, in order.
std::string sizeLines(const std::string& listing)
{
    std::string sizes;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.find("   Size  ") == 0)
            sizes += line + "\n";
    return sizes;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A logical drive made again under a number the framework controller was
// built with is the new drive: its name, state and size, and the array's
// room, are those of what was made.
TEST_F(KeptState, ALogicalDriveMadeAgainUnderAnOldNumberIsTheNewOne)
{
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "2", "noprompt"}).exitCode);
    const Outcome made = run({"CREATE", "1", "LOGICALDRIVE", "NAME", "NEW", "30720", "5", "ARRAY", "1", "noprompt"});
    ASSERT_EQ(0, made.exitCode) << made.out;
    const Outcome listed = run({"GETCONFIG", "1", "LD", "2"});
    EXPECT_TRUE(contains(listed.out, "Logical Device Name                      : NEW\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, ": Optimal\n")) << listed.out;
    EXPECT_EQ("   Size                                     : 30719 MB\n", sizeLines(listed.out)) << listed.out;
    const Outcome array = run({"GETCONFIG", "1", "AR", "1"});
    EXPECT_TRUE(contains(array.out, "Unused Size                              : 1838813 MB\n")) << array.out;
}

// SAVECONFIG, every logical drive deleted, PLAYCONFIG: both families come
// back with their sizes. The played run is kept by the bytes it read: the
// saved file moved away changes nothing, and no later run writes the log
// the user named again.
TEST_F(KeptState, APlayedConfigurationKeepsItsSizesAndItsFilesAreReadOnce)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string before1 = sizeLines(run({"GETCONFIG", "1", "LD"}, false).out);
    const std::string before2 = sizeLines(run({"GETCONFIG", "2", "LD"}, false).out);
    ASSERT_FALSE(before2.empty());
    const std::string xml = folder.path + "/cfg.xml", log = folder.path + "/play.log";
    ASSERT_EQ(0, run({"SAVECONFIG", xml, folder.path + "/save.log"}).exitCode);
    ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    ASSERT_EQ(0, run({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const Outcome played = run({"PLAYCONFIG", xml, log});
    ASSERT_EQ(0, played.exitCode) << played.out << slurp(log);
    EXPECT_EQ(before1, sizeLines(run({"GETCONFIG", "1", "LD"}).out));
    EXPECT_EQ(before2, sizeLines(run({"GETCONFIG", "2", "LD"}).out));

    ASSERT_EQ(0, std::rename(xml.c_str(), (folder.path + "/moved.xml").c_str()));
    EXPECT_EQ(0, run({"LIST"}).exitCode);
    EXPECT_EQ(before2, sizeLines(run({"GETCONFIG", "2", "LD"}).out));
    const std::string written = slurp(log);
    EXPECT_EQ(1u, occurrences(written, "New configuration has been successfully applied")) << written;
    EXPECT_FALSE(contains(written, "Cannot read input XML file")) << written;
}

// A run no controller took a change from is not kept, and copies none of
// the files it named: a playback of a file that is no configuration (the
// system's password files, one that is not there, one that cannot be
// read as a configuration), a feature the adapter lacks, a display, a
// drive that is not there.
TEST_F(KeptState, ARunNoControllerTookAChangeFromKeepsNoLineAndNoFile)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string notAConfiguration = folder.scratch.write("broken.xml", "<not a configuration>\n");
    const std::vector<std::vector<std::string>> lines = {
        {"PLAYCONFIG", "/etc/shadow"},
        {"PLAYCONFIG", "/etc/passwd"},
        {"PLAYCONFIG", folder.path + "/missing.xml"},
        {"PLAYCONFIG", notAConfiguration, folder.path + "/play.log"},
        {"CPLD", "2", "FLASHUPDATE", "noprompt"},
        {"BOOTDEVICE", "2", "DISPLAYBOOTDEVICE"},
        {"SETNAME", "2", "LOGICALDRIVE", "9", "None"},
    };
    const std::string keptFiles = Sim::Machines::keptFilesFolder(state());
    for (const std::vector<std::string>& line : lines) {
        const Outcome ran = run(line);
        struct stat seen {};
        EXPECT_NE(0, ::lstat(state().c_str(), &seen)) << line[0] << " " << line[1] << "\n" << slurp(state());
        EXPECT_NE(0, ::lstat(keptFiles.c_str(), &seen)) << line[0] << " " << line[1] << "\n" << ran.out;
    }
}

// The copy a kept run keeps of a file it read is readable by no one who
// could not read the file: it has its owner's permissions at most, in a
// folder of the owner's alone (made so when it was there before).
TEST_F(KeptState, AKeptCopyIsReadableByNoOneWhoCouldNotReadTheFile)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string saved = folder.path + "/saved.xml";
    ASSERT_EQ(0, run({"SAVECONFIG", saved, folder.path + "/save.log"}, false).exitCode);
    for (const mode_t original : {mode_t(0640), mode_t(0644), mode_t(0444), mode_t(0600)}) {
        const std::string name = "cfg-" + std::to_string(original) + ".xml";
        const std::string xml = folder.scratch.write(name, slurp(saved));
        ASSERT_EQ(0, ::chmod(xml.c_str(), original));
        const std::string runs = folder.path + "/m" + std::to_string(original) + ".runs";
        const std::string keptFiles = Sim::Machines::keptFilesFolder(runs);
        if (original == 0644) {
            ASSERT_EQ(0, ::mkdir(keptFiles.c_str(), 0755));
        }
        for (const char* controller : {"1", "2"})
            ASSERT_EQ(0, runSimulated(folder, {"--state=" + runs, "mixed", "DELETE", controller, "LOGICALDRIVE", "ALL",
                                               "noprompt"})
                             .exitCode);
        const Outcome played = runSimulated(folder, {"--state=" + runs, "mixed", "PLAYCONFIG", xml});
        ASSERT_EQ(0, played.exitCode) << played.out << played.err;
        struct stat seen {};
        ASSERT_EQ(0, ::lstat(keptFiles.c_str(), &seen));
        EXPECT_EQ(0700u, seen.st_mode & 07777u) << std::oct << original;
        std::size_t copies = 0;
        for (const auto& group : std::filesystem::directory_iterator(keptFiles)) {
            ASSERT_EQ(0, ::lstat((group.path() / name).c_str(), &seen)) << group.path();
            ++copies;
            const mode_t kept = seen.st_mode & 07777u;
            EXPECT_EQ(0u, kept & ~original) << std::oct << kept << " of " << original;
            EXPECT_EQ(0u, kept & 0077u) << std::oct << kept << " of " << original;
            EXPECT_NE(0u, kept & S_IRUSR) << std::oct << kept << " of " << original;
        }
        EXPECT_EQ(1u, copies) << std::oct << original;
        // The copy replays as the file did.
        const Outcome listed = runSimulated(folder, {"--state=" + runs, "mixed", "GETCONFIG", "2", "LD"});
        EXPECT_EQ(2u, occurrences(listed.out, "Logical Device Number")) << listed.out << listed.err;
    }
}

// A playback that made drives on one controller and then failed on the
// next changed the machine: it is kept, and the drives are there later.
TEST_F(KeptState, AFailedRunThatChangedTheMachineIsKept)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string xml = folder.path + "/cfg.xml";
    ASSERT_EQ(0, run({"SAVECONFIG", xml, folder.path + "/save.log"}).exitCode);
    ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const Outcome played = run({"PLAYCONFIG", xml, folder.path + "/play.log"});
    EXPECT_EQ(1, played.exitCode) << played.out;
    EXPECT_EQ(3u, occurrences(run({"GETCONFIG", "1", "LD"}).out, "Logical Device Number")) << slurp(state());
}

// The logs a kept run names with "eventlog FILE" and "errorlog FILE" (a
// bare file name among them) are file words like any other: a later run
// reads the kept copy of the configuration and writes none of the user's
// files again.
TEST_F(KeptState, LogFilesAndBareFileNamesAreKeptAsFileWords)
{
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(0, run({"SAVECONFIG", folder.path + "/cfg.xml", folder.path + "/save.log"}).exitCode);
    for (const char* controller : {"1", "2"})
        ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const std::string events = folder.path + "/events";
    const Outcome played =
        run({"PLAYCONFIG", "cfg.xml", "play.log", "errorlog", folder.path + "/errors.log", "eventlog", "events"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    const std::string eventsAfterRun = slurp(events);
    const std::string errorsAfterRun = slurp(folder.path + "/errors.log");
    ASSERT_FALSE(eventsAfterRun.empty());

    ASSERT_EQ(0, std::remove((folder.path + "/cfg.xml").c_str()));
    const Outcome listed = run({"GETCONFIG", "2", "LD"});
    EXPECT_EQ(2u, occurrences(listed.out, "Logical Device Number")) << listed.out << slurp(state());
    EXPECT_EQ(eventsAfterRun, slurp(events));
    EXPECT_EQ(errorsAfterRun, slurp(folder.path + "/errors.log"));
}

// A word names a file only when the program opened one by it: the
// keywords of a playback stay keywords beside stray files of their names,
// and the playback replays.
TEST_F(KeptState, AKeywordStaysAKeywordWhateverFilesTheFolderHolds)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string before = sizeLines(run({"GETCONFIG", "2", "LD"}, false).out);
    ASSERT_EQ(0, run({"SAVECONFIG", folder.path + "/cfg.xml", "save.log"}).exitCode);
    for (const char* controller : {"1", "2"})
        ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    folder.scratch.write("FORCE", "a stray file\n");
    folder.scratch.write("ALL", "another\n");
    const Outcome played = run({"PLAYCONFIG", "cfg.xml", "cfg.log", "FORCE", "ALL"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    std::vector<Sim::Machines::KeptRun> kept;
    std::string error;
    ASSERT_TRUE(Sim::Machines::readKeptRuns(state(), kept, error)) << error;
    ASSERT_EQ(3u, kept.size());
    const CommandLine& words = kept.back().words;
    ASSERT_EQ(5u, words.size());
    EXPECT_EQ("PLAYCONFIG", words[0]);
    EXPECT_EQ('\0', words[1][0]);
    // A bare log name is the machine's /var/log's, which the replay has
    // of its own.
    EXPECT_EQ("cfg.log", words[2]);
    EXPECT_EQ("FORCE", words[3]);
    EXPECT_EQ("ALL", words[4]);
    EXPECT_EQ(before, sizeLines(run({"GETCONFIG", "2", "LD"}).out));
}

// A run that changed the machine and cannot be kept says so before the
// program's outcome line when the runs file refuses its line already (a
// link, which no line is added through), again when the keep fails, and
// ends with 2; the change is not there in the next run.
TEST_F(KeptState, AKeepThatFailsIsSaidBeforeTheOutcomeAndFailsTheRun)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string elsewhere = folder.scratch.write("elsewhere.runs", "");
    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), state().c_str()));
    const std::string both = folder.path + "/both";
    const int status = std::system(("cd " + shellWord(folder.path) + " && " + shellWord(VELDRAN_SIM_PATH) +
                                    " --state=" + shellWord(state()) +
                                    " mixed SETNAME 2 LOGICALDRIVE 1 Unkept >both 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(2, WEXITSTATUS(status));
    const std::string said = slurp(both);
    const std::string refusal =
        "veldran-sim: cannot keep the state in " + state() + ": Too many levels of symbolic links";
    const std::size_t warned = said.find(refusal + "; a change this run makes is not kept\n");
    const std::size_t outcome = said.find("Command completed successfully.");
    ASSERT_NE(std::string::npos, warned) << said;
    ASSERT_NE(std::string::npos, outcome) << said;
    EXPECT_LT(warned, outcome) << said;
    EXPECT_NE(std::string::npos, said.find(refusal + "\n", outcome)) << said;
    EXPECT_EQ("", slurp(elsewhere));
    ASSERT_EQ(0, std::remove(state().c_str()));
    EXPECT_FALSE(contains(run({"GETCONFIG", "2", "LD", "1"}).out, "Unkept"));
}

// A named event log larger than any log the program writes is read by the
// program no further than the room of its counter's line (ten bytes, which
// say it is no log), and so kept that far, with a word that says so: the
// kept run costs neither its size in memory nor on disk, and replays.
TEST_F(KeptState, ANamedLogLargerThanAnyLogIsKeptAsFarAsItWasRead)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string big = folder.path + "/big.log";
    const off_t size = 3000000000;
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(0, ::ftruncate(fd, size));
        ::close(fd);
    }
    // Measured in a process of its own, whose children are this run alone.
    int measured[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(measured, O_CLOEXEC));
    const pid_t child = ::fork();
    if (child == 0) {
        const Outcome renamed = run({"SETNAME", "2", "LOGICALDRIVE", "1", "BigLog", "eventlog", big});
        rusage used {};
        ::getrusage(RUSAGE_CHILDREN, &used);
        const long peak = renamed.exitCode == 0 ? used.ru_maxrss : -1;
        const ssize_t written = ::write(measured[1], &peak, sizeof peak);
        ::_exit(written == sizeof peak ? 0 : 1);
    }
    ::close(measured[1]);
    long peakKilobytes = 0;
    ASSERT_EQ(static_cast<ssize_t>(sizeof peakKilobytes), ::read(measured[0], &peakKilobytes, sizeof peakKilobytes));
    ::close(measured[0]);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_GE(peakKilobytes, 0) << slurp(folder.path + "/out") << slurp(folder.path + "/err");
    // Held whole, the log alone would take its size; the measure counts
    // the test's own memory too, that of the process the run was started
    // from.
    EXPECT_LT(peakKilobytes, size / 1024) << "kilobytes";
    EXPECT_TRUE(contains(slurp(folder.path + "/err"),
                         "veldran-sim: " + big + " is kept as far as the run read it: 10 of its 3000000000 bytes\n"))
        << slurp(folder.path + "/err");
    std::size_t copies = 0;
    for (const auto& group : std::filesystem::directory_iterator(Sim::Machines::keptFilesFolder(state())))
        for (const auto& file : std::filesystem::directory_iterator(group.path())) {
            EXPECT_EQ(10u, std::filesystem::file_size(file.path()));
            ++copies;
        }
    EXPECT_EQ(1u, copies);
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD", "1"}).out, "BigLog"));
    struct stat left {};
    ASSERT_EQ(0, ::stat(big.c_str(), &left));
    EXPECT_EQ(size, left.st_size);
}

// What a run keeps of a file is what the program read of it through the
// simulated kernel, when it read it: an edit in place or a file put in
// its place after the read changes nothing; a file read in part is kept
// as far as it was read, and said; a word the program opened no file by
// stays as it was unless it holds a "/", which the replay writes in its
// own root.
TEST(KeptFiles, AKeptFileIsWhatTheProgramReadOfIt)
{
    TestSupport::ScratchDir scratch;
    const std::string xml = scratch.write("cfg.xml", "as it was read\n");
    const std::string replaced = scratch.write("replaced.xml", "the first file\n");
    const std::string part = scratch.write("part.log", std::string(100, 'x'));
    const CommandLine words = {"PLAYCONFIG", xml, scratch.path("none.log"), "FORCE", replaced, "eventlog", part};
    Sim::Environment environment;
    Sim::Machines::NamedFileReads reads(words, scratch.path("reads"));
    environment.kernel().watchOutsideFiles(&reads);
    for (const std::string& whole : {xml, replaced}) {
        std::FILE* stream = Platform::openStream(whole, "rb");
        ASSERT_NE(nullptr, stream) << whole;
        char bytes[256];
        while (std::fread(bytes, 1, sizeof bytes, stream) > 0) {
        }
        std::fclose(stream);
    }
    const int fd = Platform::current().open(part, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char first[10];
    ASSERT_EQ(10, Platform::current().pread(fd, first, sizeof first, 0));
    Platform::current().close(fd);
    environment.kernel().watchOutsideFiles(nullptr);
    std::ofstream(xml, std::ios::trunc) << "edited in place\n";
    const std::string beside = scratch.write("beside.xml", "put in its place\n");
    ASSERT_EQ(0, std::rename(beside.c_str(), replaced.c_str()));

    CommandLine kept;
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(Sim::Machines::keepNamedFiles(words, reads, scratch.path("kept"), kept, notes, error)) << error;
    ASSERT_EQ(words.size(), kept.size());
    EXPECT_EQ("PLAYCONFIG", kept[0]);
    EXPECT_EQ(std::string("\0/none.log", 10), kept[2]);
    EXPECT_EQ("FORCE", kept[3]);
    EXPECT_EQ("eventlog", kept[5]);
    EXPECT_EQ(std::vector<std::string>{part + " is kept as far as the run read it: 10 of its 100 bytes"}, notes);
    CommandLine resolved;
    ASSERT_TRUE(Sim::Machines::resolveKeptFiles(kept, scratch.path("kept"), scratch.path("replay"), resolved, error))
        << error;
    EXPECT_EQ("as it was read\n", slurp(resolved[1]));
    EXPECT_EQ("the first file\n", slurp(resolved[4]));
    EXPECT_EQ(std::string(10, 'x'), slurp(resolved[6]));
    EXPECT_NE(0, ::access(resolved[2].c_str(), F_OK));
}

TEST_F(KeptState, AStateFileThatIsNotOursIsRefusedBeforeAnythingRuns)
{
    ASSERT_FALSE(folder.path.empty());
    std::ofstream(state()) << "SETNAME\t2\n" << "broken\\q\n";
    const Outcome refused = run({"GETCONFIG", "2", "LD", "0"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_TRUE(contains(refused.err, "line 2 of the kept state")) << refused.err;

    const Outcome noName = runSimulated(folder, {"--state=", "mixed"});
    EXPECT_EQ(noName.exitCode, 2);
}

} // namespace
