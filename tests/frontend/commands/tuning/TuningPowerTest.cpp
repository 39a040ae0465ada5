// ERRORTUNABLE, FAIRNESS and SETPOWER over controllers built in code with
// a recording library: the grammars as tables of lines, the thresholds
// printed and saved to a parameter file and read back from it, the
// fairness record with 255 for the parameters not given, and SETPOWER's
// conversions, range and ordering refusals.
#include "tests/frontend/commands/SwitchRecorder.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/ScratchDir.h"
#include "simulator/kernel/KernelOverride.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/commands/tuning/SetPower.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace FrontendTest;

namespace {

// Settings for one test controller. The defaults describe a controller that accepts most commands,
// so a test changes just the field it is about. Several refusals in the tables depend on these
// defaults: a profile of 2, for example, is what makes SETPROFILE 2 answer that nothing changes.
struct Tuning {
    // Passed to the SwitchAdapter constructor. With true, ERRORTUNABLE and spinup are refused
    // while powermode goes through, the reverse of the default.
    bool second = false;
    // Feature number and value pairs, applied in order after the defaults set in tree(), so an
    // entry here wins over them.
    std::vector<std::pair<int, int>> features;
    int profile = 2;
    // GETPARAMS shows 2 as "Enabled (Default)" and 1 as "Disabled".
    uint32_t fairnessMode = 2;
    int mode = 0;
    bool solidStateOnly = false;
    bool pmEnabled = true;
    // State given to logical drive 0; 1 makes SETPOWER report the drive as failed.
    int driveState = 2;
};

// Works in two steps: the settings give a function, and that function takes a world's script and
// gives the TreeBuilder. This lets one set of settings build controllers for many worlds, each
// reporting to its own script.
std::function<TreeBuilder(std::shared_ptr<SwitchScript>)> tree(Tuning s)
{
    // Both lambdas capture by value. The builder runs after tree() has returned, and often after a
    // temporary Tuning such as the one from with() is gone, so a reference would dangle.
    return [s](std::shared_ptr<SwitchScript> script) {
        return TreeBuilder([s, script](System& system) {
            auto* c = new SwitchAdapter(s.second, script);
            system.addChild(c);
            // The features the commands ask for are switched on first and the test's own pairs
            // follow. With the loops swapped, with(305, 0) would be overwritten by 1 and the "not
            // supported" cases would fail.
            for (int number : {267, 277, 305, 315})
                c->setFeature(static_cast<FeatureEnum>(number), 1);
            for (const auto& feature : s.features)
                c->setFeature(static_cast<FeatureEnum>(feature.first), feature.second);
            c->setMode(s.mode);
            c->profile(s.profile);
            c->fairness(s.fairnessMode);
            // Four different values, so that a mix-up between read and write or between the two
            // sizes shows in the GETPARAMS output.
            c->setFairnessReadIo256KTo512K(10);
            c->setFairnessWriteIo256KTo512K(20);
            c->setFairnessReadIoAbove512K(30);
            c->setFairnessWriteIoAbove512K(40);
            c->setPmStayAwakeMainEnabled(true);
            // Stored as minutes of the day: 825 is 13:45 and 1000 is 16:40. With the day mask 127,
            // all seven bits set, this is what "stayawake 1345 1640" without days asks for, hence
            // the "same as existing" answer in the SETPOWER table.
            c->setPmStayAwakeStart(825);
            c->setPmStayAwakeStop(1000);
            c->setPmStayAwakeDays(127);
            // The limits 5 and 11 are repeated by the "spinup 5 11" row, which must be refused as
            // no change; "spinup 4 11" differs in one value and is sent.
            c->setPmSpinupLimitInternal(5);
            c->setPmSpinupLimitExternal(11);
            // Logical drive numbers from 2 up lie outside this limit, so the drive numbered 2
            // added below must be reported as not existing although it is in the tree.
            c->setTopLevelLimit(2);
            auto* sas = new SASChannel(c, 0, static_cast<EnumSpeed>(403));
            c->addChild(sas);
            HardDrive* disk = addDrive(c, sas, 0, 2097152, 1);
            disk->nonSpinning = s.solidStateOnly;
            auto* drive = new TestLogicalDrive(c, nullptr, 0, s.driveState, 0, 1048576, 0);
            c->addChild(drive);
            // The segment ties logical drive 0 to the one disk, whose nonSpinning flag the
            // solid-state case sets.
            addSegment(disk, drive, 0, 1048576, 0, 0, 1);
            drive->pmEnabled = s.pmEnabled;
            // The timers are in minutes, while the command takes verify in hours. A timer left out
            // of a command keeps its value from here: "slowdown 3 verify 8" sends 3 10 480, where
            // 10 is the stored power-off time and 480 is 8 * 60.
            drive->pmStandbyTimer = 3;
            drive->pmOffTimer = 10;
            drive->pmVerifyTimer = 60;
            // A second logical drive beyond the controller's limit.
            c->addChild(new TestLogicalDrive(c, nullptr, 2, 2, 0, 1048576, 0));
        });
    };
}

// Runs each case of a table against controllers built from the same settings.
void run(const Tuning& settings, const std::vector<SwitchCase>& cases)
{
    runSwitchCases(cases, tree(settings));
}

// Default settings with one feature changed; a value of 0 turns off a feature that tree() switches
// on.
Tuning with(int feature, int value)
{
    Tuning s;
    s.features.push_back({feature, value});
    return s;
}

// Builds the record a controller would return. Each pair is a threshold index and its value, and
// an index counts as present through its bit in maskLow. Indexes 0, 7 and 12 give 1 + 128 + 4096 =
// 4225. An index must be below 32, since it shifts a 32-bit one; a repeated index keeps the later
// value.
ERROR_TUNABLE_PARAM_STRUCT thresholds(std::initializer_list<std::pair<int, int32_t>> values)
{
    // The braces zero the record, so thresholds not listed have neither a bit nor a stray value.
    ERROR_TUNABLE_PARAM_STRUCT list{};
    for (const auto& value : values) {
        list.maskLow |= 1u << value.first;
        list.values[value.first] = value.second;
    }
    return list;
}

// The label as the listing prints it, padded by the frontend's own formatter to the width 45, so
// expected texts follow its layout.
std::string label(int indent, const char* text)
{
    return formattedLabel(indent, text, 45);
}

// Reads the whole file as it stands, line ends included. A file that cannot be opened gives an
// empty string, so comparisons here are made against text that is not empty.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ErrorTunableCommand, Lines)
{
    // Wrong grammar or a bad value ends with 3, while a valid request that changes nothing ends
    // with 2. In the CONFIGPARAMS row the names are matched without regard to case and the
    // repeated CRC_ERROR_DURATION_SEC keeps its last value, 12. Its index 1 and index 9 of
    // MAX_RETRY_COUNT give the mask 2 + 512 = 514. The rows with an empty call text are refused
    // before anything is sent.
    run({}, {
                {{"ERRORTUNABLE", "1", "SETPROFILE", "4"}, 3, "", "Invalid profile# in the command.\n"},
                {{"ERRORTUNABLE", "1", "SETPROFILE", "2"}, 2, "",
                 "The error tunable profile is already in the requested profile. (Normal)\n"},
                {{"ERRORTUNABLE", "1", "SETPROFILE", "1"}, 0, "setErrorTunableProfile 0:-:-:- 1", ""},
                {{"ERRORTUNABLE", "1", "SETPROFILE"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "SETPROFILE", "1", "2"}, 3, "", ""},
                {{"ERRORTUNABLE", "1"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "TUNE", "1"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "GETPARAMS", "0"}, 3, "", "Invalid profile# in the command.\n"},
                {{"ERRORTUNABLE", "1", "GETPARAMS", "1", "KEEP"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "GETPARAMS", "1", "SAVE", "a.cfg", "b"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS", "CRC_ERROR_DURATION_SEC", "10", "max_retry_count", "3",
                  "CRC_ERROR_DURATION_SEC", "12"},
                 0, "setErrorTunableParam 0:-:-:- 514/0 1=12 9=3", ""},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS", "RETRIES", "x"}, 3, "",
                 "Invalid error tunable parameter \"RETRIES\".\nEither the error tunable parameters specified is "
                 "invalid or not supported by this firmware/veldran version.\n"},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS", "MAX_RETRY_COUNT", "-1"}, 3, "",
                 "Invalid value for error tunable parameter MAX_RETRY_COUNT (value: -1)\n."},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS", "MAX_RETRY_COUNT"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS"}, 3, "", ""},
                {{"ERRORTUNABLE", "1", "CONFIGPARAMS", "FILE", "a", "b"}, 3, "", ""},
            });
    // The same line that succeeds above is refused once feature 305 is off.
    run(with(305, 0), {{{"ERRORTUNABLE", "1", "SETPROFILE", "1"}, 2, "", "Error Tunable command is not supported on controller 1.\n"}});
    Tuning second;
    second.second = true;
    // Here the feature is still on, so the refusal comes from the kind of controller alone.
    run(second, {{{"ERRORTUNABLE", "1", "SETPROFILE", "1"}, 2, "", "Error Tunable command is not supported on controller 1.\n"}});
}

TEST(ErrorTunableCommand, ParametersPrintedSavedAndReadBack)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("tunables-saved.cfg");
    SwitchWorld world;
    // The values are placed under profile 3, the one the command asks for. Indexes 0, 7 and 12 are
    // not adjacent, so the listing has to skip the unset ones between them.
    world.script->tunables[3] = thresholds({{0, 25}, {7, 30}, {12, 600}});
    // The tree gets the same script that the world holds. That is how the thresholds reach the
    // controller and how its calls can be checked afterwards.
    RunResult result = world.run({"veldran", "ERRORTUNABLE", "1", "GETPARAMS", "3", "SAVE", path}, tree({})(world.script));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find("\n" + label(1, "Error Tunable Profile") + ": Relaxed\n\n" +
                              label(1, "MAX_ALLOWED_CRC_ERROR_COUNT") + ": 25\n" + label(1, "MAX_IO_TIMEOUT_SEC") +
                              ": 30\n" + label(1, "MEDIUM_ERROR_DURATION_SEC") + ": 600\n"),
              std::string::npos)
        << result.out;
    // The whole list is compared: printing and saving together must read the thresholds once and
    // set nothing.
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"getErrorTunableParam 0:-:-:- 3"});
    const std::string saved = fileText(path);
    // Header lines pad their text to 42 characters after "# ". "Error Tunable Profile" has 21, so
    // 21 spaces follow, then one more before the value.
    EXPECT_NE(saved.find("# " + std::string(42, ' ') + " \n# Error Tunable Profile" + std::string(21, ' ') +
                         " Relaxed\n"),
              std::string::npos)
        << saved;
    // Threshold names are padded to 44 characters, which lines up with the header's "# " plus 42:
    // the name has 18, so 26 spaces follow, then the separating space and the value.
    EXPECT_NE(saved.find("MAX_IO_TIMEOUT_SEC" + std::string(26, ' ') + " 30\n"), std::string::npos) << saved;

    // The saved file sets the same thresholds.
    SwitchWorld reader;
    // A fresh world starts with an empty call list and no thresholds, so the values in the
    // expected call can come from the file alone. The "#" header lines in it must be passed over.
    result = reader.run({"veldran", "ERRORTUNABLE", "1", "CONFIGPARAMS", "FILE", path}, tree({})(reader.script));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    // 4225 is the mask for indexes 0, 7 and 12, the same one thresholds() built for the save.
    EXPECT_EQ(reader.script->calls, std::vector<std::string>{"setErrorTunableParam 0:-:-:- 4225/0 0=25 7=30 12=600"});

    // Without a profile number the current one is read.
    SwitchWorld current;
    result = current.run({"veldran", "ERRORTUNABLE", "1", "GETPARAMS"}, tree({})(current.script));
    // The 2 is the profile set by the default Tuning. This script holds no thresholds for it, so
    // the listing ends with the "none found" text.
    EXPECT_EQ(current.script->calls, std::vector<std::string>{"getErrorTunableParam 0:-:-:- 2"});
    EXPECT_NE(result.out.find(": Normal\n\nNo error tunable parameters found for this profile.\n"), std::string::npos)
        << result.out;
}

// The parameter file is written whole: on a disk that fills up, the file
// saved before stays as it was, no file cut short or half-named is left,
// and the failure is named with its reason.
TEST(ErrorTunableCommand, OnAFullDiskThePreviousFileStaysAndTheFailureIsNamed)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("tunables-full.cfg");
    // The temporary stream is closed at the end of the statement, so the earlier file is complete
    // on disk before the command runs.
    std::ofstream(path) << "MAX_IO_TIMEOUT_SEC 9\n";
    // Both sizes are too small for the saved text, whose first header line alone takes 46
    // characters with its line end. With 0 nothing fits; 60 runs out within the second line, so
    // the failure comes after some text has been accepted.
    for (size_t room : {size_t(0), size_t(60)}) {
        SCOPED_TRACE(room);
        SwitchWorld world;
        world.script->tunables[3] = thresholds({{0, 25}, {7, 30}, {12, 600}});
        // The part of the path before the last slash is the scratch directory, so the shortage
        // applies to where the file is saved.
        TestSupport::FullDiskKernel full(world.kernel(), path.substr(0, path.rfind('/')), room);
        RunResult result;
        {
            // The block limits the override to the command itself; the checks after it look at the
            // directory without the full disk in force.
            Sim::KernelOverride onFullDisk(full);
            result = world.run({"veldran", "ERRORTUNABLE", "1", "GETPARAMS", "3", "SAVE", path},
                               tree({})(world.script));
        }
        EXPECT_EQ(result.exitCode, 2) << result.out;
        EXPECT_NE(result.out.find("\nUnable to write to file\nThe file " + path +
                                  " could not be written whole: No space left on device.\n"),
                  std::string::npos)
            << result.out;
        // The exact old text must remain: neither the new thresholds nor an emptied file is
        // accepted.
        EXPECT_EQ(fileText(path), "MAX_IO_TIMEOUT_SEC 9\n");
        // Nothing else may remain next to the file, such as a partly written temporary one.
        EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{});
    }
}

TEST(ErrorTunableCommand, ProfileWithoutThresholdsAndFileErrors)
{
    TestSupport::ScratchDir scratch;
    const std::string empty = scratch.path("tunables-empty.cfg");
    SwitchWorld world;
    RunResult result = world.run({"veldran", "ERRORTUNABLE", "1", "GETPARAMS", "1", "SAVE", empty}, tree({})(world.script));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    // The message goes through the same 44-character name column as the thresholds, so the file
    // holds it cut off after "this p", while the screen shows it whole. The substr call reproduces
    // that cut.
    EXPECT_EQ(fileText(empty), "# " + std::string(42, ' ') + " \n# Error Tunable Profile" + std::string(21, ' ') +
                                   " Aggressive\n# " + std::string(42, ' ') + " \n\n" +
                                   std::string("No error tunable parameters found for this profile.").substr(0, 44) +
                                   " \n");

    // A file holding none of the thresholds sends nothing.
    const std::string other = scratch.path("tunables-other.cfg");
    // One comment line and one well-formed pair with an unknown name: the file can be read, yet it
    // yields no threshold.
    std::ofstream(other) << "# comment\nSPEED 3\n";
    SwitchWorld reader;
    result = reader.run({"veldran", "ERRORTUNABLE", "1", "CONFIGPARAMS", "FILE", other}, tree({})(reader.script));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.out.find("Either the error tunable parameters specified in the file is invalid or not supported"),
              std::string::npos);
    // An empty call list shows that the refusal came before the controller was touched, rather
    // than after sending an empty record.
    EXPECT_TRUE(reader.script->calls.empty());

    // A threshold with a value that is no number, and a missing file.
    const std::string bad = scratch.path("tunables-bad.cfg");
    // The name is known here, so the value is what must be refused, with the same message as on
    // the command line.
    std::ofstream(bad) << "MAX_RETRY_COUNT many\n";
    SwitchWorld badReader;
    result = badReader.run({"veldran", "ERRORTUNABLE", "1", "CONFIGPARAMS", "FILE", bad}, tree({})(badReader.script));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.out.find("Invalid value for error tunable parameter MAX_RETRY_COUNT (value: many)\n."),
              std::string::npos);
    EXPECT_TRUE(badReader.script->calls.empty());
    // This name was never created in the scratch directory, so the file is certain to be missing.
    result = badReader.run({"veldran", "ERRORTUNABLE", "1", "CONFIGPARAMS", "FILE", scratch.path("no-such.cfg")},
                           tree({})(badReader.script));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.out.find("Specified file could not be found\n"), std::string::npos);
}

TEST(FairnessCommand, Lines)
{
    // The call lists read 256K to 512K, write 256K to 512K, read above 512K, write above 512K.
    // Names match in any case and a repeated one keeps its last value, so 300 then 7 sends 7. A
    // lone 300 is sent as 44, its low byte (300 - 256). The SETMODE 2 row carries -5 and expects
    // the call to be recorded and the command still to fail with 1. The c_str() text stays valid
    // because its temporary string lives until the whole run() statement ends.
    run({}, {
                {{"FAIRNESS", "1", "SETPARAMS", "IOREADABOVE512K", "20"}, 0, "setFairnessParameters 255 255 20 255", ""},
                {{"FAIRNESS", "1", "SETPARAMS", "ioread256kto512k", "300", "IOWRITEABOVE512K", "1", "IOREAD256KTO512K", "7"},
                 0, "setFairnessParameters 7 255 255 1", ""},
                {{"FAIRNESS", "1", "SETPARAMS", "IOWRITEABOVE512K", "300"}, 0, "setFairnessParameters 255 255 255 44", ""},
                {{"FAIRNESS", "1", "SETPARAMS", "IOWRITEABOVE512K"}, 3, "", ""},
                {{"FAIRNESS", "1", "SETPARAMS", "IOWRITEABOVE1M", "1"}, 3, "", ""},
                {{"FAIRNESS", "1", "SETPARAMS"}, 3, "", ""},
                {{"FAIRNESS", "1", "SETMODE", "1", "ignored"}, 0, "setFairnessMode 1", ""},
                {{"FAIRNESS", "1", "SETMODE", "2"}, 1, "setFairnessMode 2", "Command failed.", -5},
                {{"FAIRNESS", "1", "SETMODE", "x"}, 3, "", ""},
                {{"FAIRNESS", "1", "SETMODE"}, 3, "", ""},
                {{"FAIRNESS", "1", "BALANCE"}, 3, "", ""},
                {{"FAIRNESS", "1", "GETPARAMS", "ignored"}, 0, "",
                 (label(1, "Fairness Mode") + ": Enabled (Default)\n\n" + label(2, "IOREAD256KTO512K") + ": 10\n" +
                  label(2, "IOWRITE256KTO512K") + ": 20\n" + label(2, "IOREADABOVE512K") + ": 30\n" +
                  label(2, "IOWRITEABOVE512K") + ": 40\n")
                     .c_str()},
            });
    Tuning disabled;
    disabled.fairnessMode = 1;
    SwitchWorld world;
    RunResult result = world.run({"veldran", "FAIRNESS", "1", "GETPARAMS"}, tree(disabled)(world.script));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find(label(1, "Fairness Mode") + ": Disabled\n"), std::string::npos) << result.out;
    // With fairness disabled the mode is printed alone, without the parameter lines.
    EXPECT_EQ(result.out.find("IOREAD256KTO512K"), std::string::npos) << result.out;
    run(with(315, 0), {{{"FAIRNESS", "1", "GETPARAMS"}, 2, "", "Fairness operations are not supported on controller 1.\n"}});
}

TEST(SetPowerCommand, Conversions)
{
    struct Conversion {
        int64_t hhmm;
        int64_t minutes;
    };
    // The hundreds are hours and the rest minutes: 1345 gives 13 * 60 + 45 = 825. The refused
    // values each break one bound: 2360 and 960 have 60 minutes, 2400 has hour 24, and -5 is
    // negative.
    for (const Conversion& c : std::vector<Conversion>{{0, 0}, {1345, 825}, {1640, 1000}, {2359, 1439}, {2360, -1},
                                                        {960, -1}, {2400, -1}, {-5, -1}})
        EXPECT_EQ(SetPower::minutesOfDay(c.hhmm), c.minutes) << c.hhmm;
    uint8_t days = 0;
    // Bits are combined with OR, so the second "wed" changes nothing, and "FRI" shows that case
    // does not matter.
    for (const char* word : {"sun", "FRI", "wed", "wed"})
        days = static_cast<uint8_t>(days | SetPower::dayBit(word));
    // Three different days leave three bits, 32 + 8 + 1.
    EXPECT_EQ(days, 41);
    // Zero marks a word that is no day. Full names are not accepted, which is why the "sunday"
    // line below ends with 3.
    EXPECT_EQ(SetPower::dayBit("sunday"), 0);
}

TEST(SetPowerCommand, Lines)
{
    // Range messages show the converted number: "0960" appears as 960 and "verify 5" as 300
    // minutes. Unset timers come from the drive, so "slowdown 3 verify 1" gives 3 10 60 and counts
    // as no change. A power-off time of 0 is left out of the ordering rule: "slowdown 60 poweroff
    // 0" is sent as 60 0 60, though "poweroff 30" is refused. Drive 1 is absent from the tree and
    // drive 2 is beyond the limit, yet both get the same message. Controller 2 does not exist,
    // which ends with 6.
    run({}, {
                {{"SETPOWER", "1", "stayawake", "1345", "1640", "sun", "fri", "wed"}, 0,
                 "setPMControllerStayAwakePeriod 0:-:-:- 825 1000 1 41", ""},
                {{"SETPOWER", "1", "stayawake", "1345", "1640"}, 2, "", "The requested power setting is same as existing  \n"},
                {{"SETPOWER", "1", "stayawake", "0000", "0000"}, 2, "", "Both stay awake start and end time cannot be 0000"},
                {{"SETPOWER", "1", "stayawake", "0960", "1000"}, 2, "", "960 out of range. Check usage below\n Usage: SETPOWER"},
                {{"SETPOWER", "1", "stayawake", "1000", "0930"}, 2, "", "Stayawake endtime should be greater than starttime\n"},
                {{"SETPOWER", "1", "stayawake", "1000", "1100", "sunday"}, 3, "", ""},
                {{"SETPOWER", "1", "stayawake", "1000", "1100", "sun", "mon", "tue", "wed", "thu", "fri", "sat", "sun", "mon"},
                 3, "", ""},
                {{"SETPOWER", "1", "stayawake", "1000"}, 3, "", ""},
                {{"SETPOWER", "1", "stayawake", "disable"}, 0, "setPMControllerStayAwakePeriod 0:-:-:- 0 0 0 0", ""},
                {{"SETPOWER", "1", "stayawake", "disable", "now"}, 3, "", ""},
                {{"SETPOWER", "1", "spinup", "21", "25"}, 2, "",
                 "21 out of range. Check usage below\n25 out of range. Check usage below\n Usage: SETPOWER"},
                {{"SETPOWER", "1", "spinup", "5", "11"}, 2, "", "The requested power setting is same as existing  \n"},
                {{"SETPOWER", "1", "spinup", "4", "11"}, 0, "setPMControllerSpinupLimits 0:-:-:- 4 11", ""},
                {{"SETPOWER", "1", "spinup", "4"}, 3, "", ""},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "3", "verify", "8"}, 0,
                 "setPMLogicalDriveTimers 0:0:-:- 3 10 480", ""},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "60", "poweroff", "30"}, 2, "",
                 "Make sure slow down time is less than poweroff time & poweroff time is less than verify time\n"},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "60", "poweroff", "0"}, 0,
                 "setPMLogicalDriveTimers 0:0:-:- 60 0 60", ""},
                {{"SETPOWER", "1", "ld", "0", "poweroff", "30", "verify", "4"}, 0, "setPMLogicalDriveTimers 0:0:-:- 3 30 240", ""},
                {{"SETPOWER", "1", "ld", "0", "verify", "5"}, 2, "", "300 out of range. Check usage below\n"},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "4"}, 2, "", "4 out of range. Check usage below\n"},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "3", "verify", "1"}, 2, "", "The requested power setting is same as existing"},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "3", "slowdown", "5"}, 3, "", ""},
                {{"SETPOWER", "1", "ld", "0", "verify", "1", "verify", "2"}, 3, "",
                 "Make sure slow down time is less than poweroff time & poweroff time is less than verify time\n"},
                {{"SETPOWER", "1", "ld", "0", "slowdown"}, 3, "", ""},
                {{"SETPOWER", "1", "ld", "0", "sleep", "3"}, 3, "", ""},
                {{"SETPOWER", "1", "ld", "0", "slowdown", "3", "poweroff", "5", "verify", "1", "slowdown", "3"}, 3, "", ""},
                {{"SETPOWER", "1", "ld", "0", "disable"}, 0, "setPMLogicalDriveEnabled 0:0:-:- 0", ""},
                {{"SETPOWER", "1", "ld", "2", "disable"}, 2, "", "Logical device 2 does not exist.\n"},
                {{"SETPOWER", "1", "ld", "1", "disable"}, 2, "", "Logical device 1 does not exist.\n"},
                {{"SETPOWER", "1", "powermode", "2"}, 2, "", "Command not supported for this controller\n"},
                {{"SETPOWER", "1", "powermode", "4"}, 3, "", ""},
                {{"SETPOWER", "1", "standby", "4"}, 3, "", ""},
                {{"SETPOWER", "1", "spinup"}, 3, "", ""},
                {{"SETPOWER", "2", "spinup", "1", "1"}, 6, "", ""},
            });
    Tuning second;
    second.second = true;
    // The two kinds of controller split the subcommands: powermode is accepted here and refused in
    // the table above, spinup the other way round.
    run(second, {
                    {{"SETPOWER", "1", "powermode", "3", "ignored"}, 0, "setPowerMode 0:-:-:- 3", ""},
                    {{"SETPOWER", "1", "spinup", "1", "1"}, 2, "", "The requested feature is not supported on this controller.\n"},
                });
    Tuning hba;
    hba.mode = 2;
    // Without the mode, "spinup 1 1" would be an ordinary change from 5 and 11, so the refusal can
    // be put down to the mode.
    run(hba, {{{"SETPOWER", "1", "spinup", "1", "1"}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"}});
    Tuning noPower = with(267, 0);
    // Turning off feature 267 blocks stayawake with its own exit code, 18, but leaves the spin-up
    // limits usable.
    run(noPower, {
                     {{"SETPOWER", "1", "stayawake", "disable"}, 18, "", "Controller 1 does not support power management.\n"},
                     {{"SETPOWER", "1", "spinup", "4", "11"}, 0, "setPMControllerSpinupLimits 0:-:-:- 4 11", ""},
                 });
    Tuning ssd;
    ssd.solidStateOnly = true;
    run(ssd, {{{"SETPOWER", "1", "ld", "0", "slowdown", "5"}, 2, "",
               "Power management settings are not applicable for logical device with only SSDs \n"}});
    Tuning failed;
    failed.driveState = 1;
    run(failed, {{{"SETPOWER", "1", "ld", "0", "slowdown", "5"}, 2, "", "Logical device is in failed state."}});
    Tuning off;
    off.pmEnabled = false;
    // Disabling twice is refused as no change, and no call is sent.
    run(off, {{{"SETPOWER", "1", "ld", "0", "disable"}, 2, "", "Already Disabled\n"}});

    // Timers on a drive whose power management is off switch it on after
    // the configuration is read again.
    SwitchWorld world;
    // The settings from the "Already Disabled" case are used again, this time with a timer to set.
    RunResult result = world.run({"veldran", "SETPOWER", "1", "ld", "0", "slowdown", "5"}, tree(off)(world.script));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    // The order matters in this comparison: the timers go first and the switch follows. Only
    // slowdown was given, so 10 and 60 are the drive's stored values.
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setPMLogicalDriveTimers 0:0:-:- 5 10 60",
                                                            "setPMLogicalDriveEnabled 0:0:-:- 1"}));
}
