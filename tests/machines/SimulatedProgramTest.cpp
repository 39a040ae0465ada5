// veldran-sim as a person runs it: its standard output is what the program
// prints on the machine, byte for byte (the same entry run in this process
// over the same machine), its standard error one line naming the machine,
// and it leaves nothing in the working folder.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "frontend/entry/ProgramEntry.h"
#include "tests/machines/MachineRun.h"
#include "tests/machines/SimulatedProgram.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/support/KeptOutput.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace SimulatedProgramRun;

namespace {

// The same command run through the entry in this process over the machine.
Outcome runHere(const std::string& machineName, std::vector<std::string> words)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine(machineName, spec, error)) << error;
    const MachineRun::Outcome here = MachineRun::runEntry(spec, std::move(words));
    Outcome run;
    run.exitCode = here.exitCode;
    run.out = here.out;
    return run;
}

struct Case {
    const char* machine;
    std::vector<std::string> words;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.machine;
    for (const std::string& word : c.words)
        *out << ' ' << word;
}

class SimulatedProgram : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(SimulatedProgram, PrintsWhatTheProgramPrintsOnThatMachine)
{
    const Case& c = GetParam();
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), c.machine);
    const Outcome simulated = runSimulated(folder, words);
    const Outcome here = runHere(c.machine, c.words);

    EXPECT_EQ(here.exitCode, simulated.exitCode);
    EXPECT_EQ(here.out, simulated.out);
    EXPECT_EQ(0u, simulated.out.rfind("Controllers Found: ", 0)) << simulated.out;
    // One line on standard error, naming the machine.
    EXPECT_EQ(0u, simulated.err.rfind(std::string("veldran-sim: simulated machine \"") + c.machine + "\"", 0))
        << simulated.err;
    EXPECT_EQ(simulated.err.size() - 1, simulated.err.find('\n')) << simulated.err;
    // Logs, locks and debug files stay under the simulated root.
    EXPECT_TRUE(folder.entries().empty()) << folder.entries().front();
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SimulatedProgram,
    testing::Values(Case{"mixed", {}}, Case{"mixed", {"LIST"}}, Case{"mixed", {"GETCONFIG", "1", "AL"}},
                    Case{"mixed", {"GETCONFIG", "2", "AL"}},
                    Case{"mixed", {"GETCONFIG", "3", "AL"}}, Case{"mixed", {"GETCONFIG", "9"}},
                    Case{"failing", {}}, Case{"failing", {"GETCONFIG", "1", "AL"}},
                    Case{"failing", {"GETCONFIG", "4", "AL"}}, Case{"failing", {"GETCONFIG", "5", "AL"}},
                    Case{"large-256", {"GETCONFIG", "1", "AL"}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.machine;
        for (const std::string& word : info.param.words)
            name += "_" + word;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

namespace {

// The value of the first "   Label   : value" line of `out`, or "(none)".
std::string valueOf(const std::string& out, const std::string& label)
{
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t colon = line.find(':');
        if (start == std::string::npos || colon == std::string::npos || line.compare(start, label.size(), label) != 0)
            continue;
        const std::size_t rest = line.find_first_not_of(' ', start + label.size());
        if (rest != colon)
            continue;
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return "(none)";
}

struct ControllerCase {
    const char* machine;
    const char* number;
    const char* status;
    const char* model;  // null: the section stops after the status
};

} // namespace

// A framework controller whose machine answers every sense of its
// information read reads as OK and shows its model from its identify
// answer, the one whose identify is refused still reads as failed; the
// firmware-API adapters follow the framework controllers.
TEST(SimulatedProgramControllers, AControllerReadsAsItsMachineDescribesIt)
{
    const ControllerCase cases[] = {
        {"mixed", "1", "OK", "SIMCTRL Trollan R1"},
        {"mixed", "2", "OK", "Sim RAID 8i"},
        {"mixed", "3", "OK", "Sim HBA 8e"},
        {"failing", "1", "OK", "SIMCTRL Stellix A1"},
        {"failing", "2", "Failed", nullptr},
    };
    for (const ControllerCase& c : cases) {
        const Outcome run = runHere(c.machine, {"GETCONFIG", c.number, "AD"});
        EXPECT_EQ(0, run.exitCode) << c.machine << " " << c.number;
        EXPECT_EQ(c.status, valueOf(run.out, "Controller Status")) << c.machine << " " << c.number << "\n" << run.out;
        EXPECT_EQ(c.model != nullptr ? c.model : "(none)", valueOf(run.out, "Controller Model"))
            << c.machine << " " << c.number << "\n" << run.out;
    }
}

// The host bus link as each controller reports it: the framework-family
// controllers of "mixed" and the large machines are of a family that
// reports its PCIe link (generation 3, eight lanes); the one of "failing"
// is of a family that does not, and shows none; the firmware-API adapters
// report a PCIe bus of eight lanes at 8 GT/s.
TEST(SimulatedProgramControllers, TheHostBusIsTheOneTheControllerReports)
{
    struct BusCase {
        const char* machine;
        const char* number;
        const char* type;
        const char* speed;
        const char* width;
    };
    const BusCase cases[] = {
        {"mixed", "1", "PCI", "7880 MBps", "8 bit(s)/link(s)"},
        {"large-16", "1", "PCI", "7880 MBps", "8 bit(s)/link(s)"},
        {"failing", "1", "PCI", "0 MBps", "0 bit(s)/link(s)"},
        {"mixed", "2", "PCIe", "8000 MHz", "8 bit(s)/link(s)"},
        {"mixed", "3", "PCIe", "8000 MHz", "8 bit(s)/link(s)"},
        {"large-16", "2", "PCIe", "8000 MHz", "8 bit(s)/link(s)"},
    };
    for (const BusCase& c : cases) {
        const Outcome run = runHere(c.machine, {"GETCONFIG", c.number, "AD"});
        EXPECT_EQ(0, run.exitCode) << c.machine << " " << c.number;
        EXPECT_EQ(c.type, valueOf(run.out, "Host Bus Type")) << c.machine << " " << c.number;
        EXPECT_EQ(c.speed, valueOf(run.out, "Host Bus Speed")) << c.machine << " " << c.number;
        EXPECT_EQ(c.width, valueOf(run.out, "Host Bus Link Width")) << c.machine << " " << c.number;
    }
}

TEST(SimulatedProgramWords, ListsTheMachinesAndRefusesUnknownOnes)
{
    Folder folder;
    const Outcome list = runSimulated(folder, {"list"});
    EXPECT_EQ(0, list.exitCode);
    std::string expected;
    for (const auto& machine : Sim::Machines::machineList())
        expected += machine.first;
    std::string names;
    std::istringstream lines(list.out);
    std::string line;
    unsigned count = 0;
    std::size_t summaryColumn = std::string::npos;
    while (std::getline(lines, line)) {
        names += line.substr(0, line.find(' '));
        ++count;
        // Every summary starts in the one column, whatever its name's length.
        const std::size_t column = line.find_first_not_of(' ', line.find(' '));
        if (summaryColumn == std::string::npos)
            summaryColumn = column;
        EXPECT_EQ(summaryColumn, column) << line;
    }
    EXPECT_EQ(expected, names);
    EXPECT_EQ(Sim::Machines::machineList().size(), count);

    for (const char* bad : {"large-300", "nothing"}) {
        const Outcome refused = runSimulated(folder, {bad, "GETCONFIG", "1"});
        EXPECT_EQ(2, refused.exitCode) << bad;
        EXPECT_TRUE(refused.out.empty());
        EXPECT_NE(std::string::npos, refused.err.find(bad)) << refused.err;
    }
    const Outcome bare = runSimulated(folder, {});
    EXPECT_EQ(2, bare.exitCode);
    EXPECT_NE(std::string::npos, bare.err.find("usage: veldran-sim [--state=FILE] MACHINE|list"));
}

// veldran-sim's help is its own and builds no machine; a name that names no
// machine is refused before the state it names is touched, leaving no
// folder and no lock. A known machine makes the state's folder for its
// owner alone, and the folders above it.
TEST(SimulatedProgramWords, HelpAndAnUnknownMachineLeaveNoState)
{
    Folder folder;
    const std::string kept = folder.path + "/kept";
    const std::string state = "--state=" + kept + "/machines/mixed.runs";
    struct WordsCase {
        std::vector<std::string> words;
        int exitCode;
        const char* said; // on standard output for the help, else on standard error
        bool stateMade;
    } const cases[] = {
        {{"--help"}, 0, "usage: veldran-sim [--state=FILE] MACHINE|list [ARGS...]\n", false},
        {{"-h"}, 0, "usage: veldran-sim [--state=FILE] MACHINE|list [ARGS...]\n", false},
        {{state, "--help", "GETCONFIG", "1"}, 0, "  --state=FILE  keeps the machine's state", false},
        {{state, "nothing", "GETCONFIG", "1"},
         2,
         "veldran-sim: no simulated machine is called nothing"
         "; \"veldran-sim list\" (or scripts/veldran --simulated=list) names them\n",
         false},
        {{state, "large-300", "LIST"},
         2,
         "veldran-sim: a large machine has from 8 to 256 drives: large-300"
         "; \"veldran-sim list\" (or scripts/veldran --simulated=list) names them\n",
         false},
        {{state, "large-8x", "LIST"},
         2,
         "veldran-sim: a large machine's drive count is not a number: large-8x (large-N, N from 8 to 256)"
         "; \"veldran-sim list\" (or scripts/veldran --simulated=list) names them\n",
         false},
        {{state, "mixed", "GETVERSION"}, 0, "veldran-sim: simulated machine \"mixed\"", true},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1 % c.words.size()]);
        const Outcome run = runSimulated(folder, c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string& said = c.exitCode == 0 && !c.stateMade ? run.out : run.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
        if (!c.stateMade) {
            EXPECT_EQ(run.err.find("no simulated machine is called -"), std::string::npos) << run.err;
            EXPECT_EQ(::access(kept.c_str(), F_OK), -1) << "the state's folder is left alone";
            continue;
        }
        struct stat made {};
        ASSERT_EQ(::stat((kept + "/machines").c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, 0700u);
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept"});
}

// The help names the command words that run alone rather than show their
// help, as they do: alone each one runs and succeeds, where another word
// alone shows its help and fails.
TEST(SimulatedProgramWords, TheHelpNamesTheWordsThatRunAlone)
{
    Folder folder;
    const Outcome help = runSimulated(folder, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::string said = help.out;
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find("LIST, GETVERSION, GETXML, SAVECONFIG and SAVESUPPORTARCHIVE are the exceptions: alone "
                        "they run"),
              std::string::npos)
        << help.out;
    struct AloneCase {
        const char* word;
        int exitCode;
    } const cases[] = {{"LIST", 0},       {"GETVERSION", 0},         {"GETXML", 0},
                       {"SAVECONFIG", 0}, {"SAVESUPPORTARCHIVE", 0}, {"GETCONFIG", 1}};
    for (const AloneCase& c : cases) {
        SCOPED_TRACE(c.word);
        const Outcome alone = runSimulated(folder, {"mixed", c.word});
        EXPECT_EQ(alone.exitCode, c.exitCode) << alone.out << alone.err;
    }
}

// The simulator's own words are checked as the program's are: a listing
// or a help that cannot reach standard output whole is said on standard
// error and fails.
TEST(SimulatedProgramWords, TheListAndTheHelpToAFullDeviceFail)
{
    Folder folder;
    for (const char* word : {"list", "--help", "-h"}) {
        SCOPED_TRACE(word);
        const int status = std::system(("cd " + shellWord(folder.path) + " && " + shellWord(VELDRAN_SIM_PATH) + " " +
                                        word + " >/dev/full 2>err")
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        EXPECT_EQ("Standard output could not be written whole: No space left on device.\n",
                  slurp(folder.path + "/err"));
    }
}

namespace {

// The lines of `out` from the line `heading` up to the next line that
// starts as `heading` does (its first word), or a rule.
std::string sectionOf(const std::string& out, const std::string& heading)
{
    const std::size_t start = out.find(heading + "\n");
    if (start == std::string::npos)
        return std::string();
    const std::string first = heading.substr(0, heading.find(' '));
    std::size_t end = out.find("\n" + first + " ", start + heading.size());
    end = std::min(end, out.find("\n---", start));
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct LogicalDriveCase {
    const char* heading;
    const char* level;
    const char* size;
    const char* disk;
};

} // namespace

// The firmware-API adapter of "mixed" lists its logical drives as the
// machine holds them: level, size from its members, the disk the driver
// presents and the cache settings the battery-backed cache allows.
TEST(SimulatedProgramListings, TheFirmwareAdapterListsItsLogicalDrivesAsTheMachineHoldsThem)
{
    const Outcome run = runHere("mixed", {"GETCONFIG", "2", "LD"});
    EXPECT_EQ(0, run.exitCode);
    const LogicalDriveCase cases[] = {
        {"Logical Device Number 0", "5", "614400 MB", "/dev/sda"},
        {"Logical Device Number 1", "1", "409600 MB", "/dev/sdb"},
    };
    for (const LogicalDriveCase& c : cases) {
        const std::string section = sectionOf(run.out, c.heading);
        ASSERT_FALSE(section.empty()) << c.heading << "\n" << run.out;
        EXPECT_EQ(c.level, valueOf(section, "RAID Level")) << section;
        EXPECT_EQ(c.size, valueOf(section, "Size")) << section;
        EXPECT_EQ(c.disk, valueOf(section, "Disk Name")) << section;
        EXPECT_EQ("Enabled", valueOf(section, "Read-cache setting")) << section;
    }
}

// A drive record filled by probing carries one block-size word only; each
// member still matches its drive, so every segment lists as present on its
// drive and the logical drives as optimal.
TEST(SimulatedProgramListings, TheFirmwareAdaptersLogicalDrivesLieOnTheirDrives)
{
    const Outcome run = runHere("mixed", {"GETCONFIG", "2", "LD"});
    const std::string section = sectionOf(run.out, "Logical Device Number 0");
    EXPECT_EQ("Optimal", valueOf(section, "Status of Logical Device")) << section;
    for (const char* segment : {"Segment 0", "Segment 1", "Segment 2"})
        EXPECT_EQ(0u, valueOf(section, segment).rfind("Present (", 0)) << section;
    EXPECT_NE(std::string::npos, valueOf(section, "Segment 1").find("Channel:0, Device:1")) << section;
    const std::string mirror = sectionOf(run.out, "Logical Device Number 1");
    EXPECT_EQ("Optimal", valueOf(mirror, "Status of Logical Device")) << mirror;
}

// On "failing" the array controller's SATA drive 6 holds a password that
// an older release set: veldran-sim refuses a new one and a wrong one, and
// clears it with the right one.
TEST(SimulatedProgramListings, TheDriveLockedTheOlderWayClearsWithItsPassword)
{
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* says;
    } runs[] = {
        {{"ATAPASSWORD", "1", "SET", "New-pw-6", "0", "6", "noprompt"}, 1, "Password already exists.\n"},
        {{"ATAPASSWORD", "1", "CLEAR", "Not-it-6", "0", "6", "noprompt"}, 1,
         "Wrong ATA password, Clear cannot be done.\n"},
        {{"ATAPASSWORD", "1", "CLEAR", "Old-pw-6", "0", "6", "noprompt"}, 0, "Command completed successfully."},
    };
    for (const auto& run : runs) {
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        std::vector<std::string> words = run.words;
        words.insert(words.begin(), "failing");
        const Outcome simulated = runSimulated(folder, words);
        const std::string printed = simulated.out + simulated.err;
        EXPECT_EQ(run.exitCode, simulated.exitCode) << run.words[3] << printed;
        EXPECT_NE(std::string::npos, printed.find(run.says)) << run.words[3] << printed;
        EXPECT_EQ(std::string::npos, printed.find(run.words[3])) << printed;
    }
}

// On "failing" both members of the adapter's mirror have failed: the
// firmware reports them as failed drives (they answer, but give no
// capacity), the mirror as failed, and its segments, on failed drives in no
// enclosure slot, as missing.
TEST(SimulatedProgramListings, TheFailedDrivesOfTheFailingAdapterListAsFailed)
{
    const Outcome run = runHere("failing", {"GETCONFIG", "3", "AL"});
    EXPECT_EQ(0, run.exitCode);
    const std::string mirror = sectionOf(run.out, "Logical Device Number 1");
    EXPECT_EQ("Failed", valueOf(mirror, "Status of Logical Device")) << mirror;
    EXPECT_EQ("Missing", valueOf(mirror, "Segment 0")) << mirror;
    EXPECT_EQ("Missing", valueOf(mirror, "Segment 1")) << mirror;
    for (const char* device : {"Device #3\n", "Device #4\n"}) {
        const std::size_t at = run.out.find(device);
        ASSERT_NE(std::string::npos, at) << device;
        EXPECT_EQ("Failed", valueOf(run.out.substr(at), "State")) << device;
    }
    const std::size_t healthy = run.out.find("Device #2\n");
    ASSERT_NE(std::string::npos, healthy);
    EXPECT_EQ("Online", valueOf(run.out.substr(healthy), "State"));
}

namespace {

std::string goldenListing(const std::string& name)
{
    return slurp((TestSupport::sourceFolderOf(__FILE__).parent_path() / "frontend" / "golden" / (name + ".txt"))
                     .string());
}

// Each of `commands` run on the simulated machine `machine` against its
// golden listing "simulated-MACHINE-WORDS" (when one differs, what the run
// gave is kept as NAME.actual.txt in a folder the failure names).
void expectGoldenListings(const std::string& machine, const std::vector<std::vector<std::string>>& commands)
{
    for (const std::vector<std::string>& words : commands) {
        std::string name = "simulated-" + machine;
        for (const std::string& word : words)
            name += "-" + word;
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        std::vector<std::string> argv = words;
        argv.insert(argv.begin(), machine);
        const Outcome run = runSimulated(folder, argv);
        const std::string actual = run.out + "exit " + std::to_string(run.exitCode) + "\n";
        const std::string expected = goldenListing(name);
        EXPECT_EQ(expected, actual) << TestSupport::keptWhenDifferent(name, actual, expected);
    }
}

} // namespace

// The listings of the default machine as the simulated program prints
// them (its configuration, the HBA-mode adapter's too, LIST, GETVERSION and
// GETXML, over both families).
TEST(SimulatedProgramGoldens, TheDefaultMachinesListingsMatchTheirGoldens)
{
    expectGoldenListings("mixed", {{"GETCONFIG", "1", "AL"},
                                   {"GETCONFIG", "2", "AL"},
                                   {"GETCONFIG", "3", "AL"},
                                   {"LIST"},
                                   {"GETVERSION"},
                                   {"GETXML"}});
}

// The listings of the firmware-API adapter that manages its cage: its
// configuration with the cage's enclosure processor, LIST, and the
// expander the cage sits behind.
TEST(SimulatedProgramGoldens, TheFirmwareCageListingsMatchTheirGoldens)
{
    expectGoldenListings("firmware-cage", {{"GETCONFIG", "1", "AL"}, {"LIST"}, {"EXPANDERLIST", "1"}});
}
