// The settings of a simulated firmware-API adapter, run through veldran-sim
// as a user does: its drives' power management and its performance mode
// are taken, kept and read back (GETCONFIG AD, GETPERFORM, the support
// archive's performance-mode file) on the adapter with a managed cage
// (firmware-cage, whose enclosure processor has services of its own) as on
// the one without (mixed's controller 2); every adapter with logical
// drives takes a drive's power timers and shows them, and every adapter
// clears its drive logs; and every firmware-API adapter reports each of
// its phys by its own number.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `words` run on `machine`, its state kept in `folder` from run to run.
Outcome runKept(const Folder& folder, const std::string& machine, std::vector<std::string> words)
{
    words.insert(words.begin(), {"--state=" + folder.path + "/" + machine + ".runs", machine});
    return runSimulated(folder, words);
}

struct Adapter {
    const char* machine;
    const char* controller;
};

TEST(FirmwareAdapterSettings, PowerAndPerformanceSettingsAreKeptAndReadBack)
{
    for (const Adapter adapter : {Adapter{"mixed", "2"}, Adapter{"firmware-cage", "1"}}) {
        SCOPED_TRACE(std::string(adapter.machine) + " controller " + adapter.controller);
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        auto run = [&](const std::vector<std::string>& words) { return runKept(folder, adapter.machine, words); };
        const std::string n = adapter.controller;
        const Outcome before = run({"GETCONFIG", n, "AD"});
        ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
        EXPECT_TRUE(contains(before.out, "   Performance Mode                         : Default/Dynamic\n"))
            << before.out;
        EXPECT_TRUE(contains(before.out, "   Stayawake Period                         : Disabled\n")) << before.out;

        for (const std::vector<std::string>& change :
             {std::vector<std::string>{"SETPOWER", n, "spinup", "5", "11"}, {"SETPERFORM", n, "2"},
              {"SETPOWER", n, "stayawake", "0800", "1700"}}) {
            const Outcome set = run(change);
            EXPECT_EQ(set.exitCode, 0) << change.front() << "\n" << set.out << set.err;
            EXPECT_TRUE(contains(set.out, "Command completed successfully.")) << set.out;
        }
        // The next runs see them, after the kept runs are replayed.
        const Outcome after = run({"GETCONFIG", n, "AD"});
        ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
        for (const char* line : {"   Performance Mode                         : OLTP/Database\n",
                                 "   Stayawake Period                         : Enabled\n",
                                 "   Stayawake Period Start(HHMM)             : 0800\n",
                                 "   Stayawake Period end(HHMM)               : 1700\n",
                                 "   Spinup limit internal drives             : 5\n",
                                 "   Spinup limit external drives             : 11\n"})
            EXPECT_TRUE(contains(after.out, line)) << line << after.out;
        // Each mode's parameters are read (OLTP/Database's sequential
        // detection threshold among them).
        for (const char* mode : {"1", "2", "3", "4"}) {
            const Outcome read = run({"GETPERFORM", n, mode});
            EXPECT_EQ(read.exitCode, 0) << "mode " << mode << "\n" << read.out << read.err;
            if (std::string(mode) == "2") {
                EXPECT_TRUE(contains(read.out, "   R1_SEQ_DETECTION_THRESHOLD               : 100\n")) << read.out;
            }
        }
        const Outcome archive = run({"SAVESUPPORTARCHIVE", folder.path + "/archive"});
        ASSERT_EQ(archive.exitCode, 0) << archive.out << archive.err;
        const std::string modes =
            slurp(folder.path + "/archive/Support/Firmware/Controller_" + n + "_PerformanceMode.cfg");
        EXPECT_TRUE(contains(modes, "# Performance Mode                           OLTP/Database\n")) << modes;
    }
}

// The firmware-API adapters of the machines, by machine and controller
// number; in HBA mode (mixed's controller 3) an adapter has no logical
// drive.
struct MachineAdapter {
    const char* machine;
    const char* controller;
    bool hbaMode;
};
constexpr MachineAdapter FirmwareAdapters[] = {
    {"mixed", "2", false}, {"mixed", "3", true}, {"firmware-cage", "1", false}, {"large-8", "2", false},
    {"failing", "3", false},
};

// A logical drive's power timers are taken and kept: its description
// shows them in the next run, the drive active (its drives in use, which
// no controller reports slowed down), and the same timers again are the
// same as existing. The drive logs' clears are taken and kept too: the dead-drive
// log (failing's has its two failed drives) and the drive error table
// read back empty.
TEST(FirmwareAdapterSettings, EveryAdapterTakesLogicalDrivePowerTimersAndClearsItsDriveLogs)
{
    for (const MachineAdapter adapter : FirmwareAdapters) {
        SCOPED_TRACE(std::string(adapter.machine) + " controller " + adapter.controller);
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        auto run = [&](const std::vector<std::string>& words) { return runKept(folder, adapter.machine, words); };
        const std::string n = adapter.controller;
        if (!adapter.hbaMode) {
            const std::vector<std::string> timers = {"SETPOWER", n, "LD", "0", "slowdown", "3", "poweroff", "5",
                                                     "verify", "8"};
            const Outcome set = run(timers);
            EXPECT_EQ(set.exitCode, 0) << set.out << set.err;
            EXPECT_TRUE(contains(set.out, "Command completed successfully.")) << set.out;
            const Outcome shown = run({"GETCONFIG", n, "LD", "0"});
            ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
            for (const char* line : {"   Power Settings                           : Enabled\n",
                                     "   Slow down after(Minutes)                 : 3m\n",
                                     "   Power off after(Minutes)                 : 5m\n",
                                     "   Verify after(Hours)                      : 8h\n",
                                     // Its drives are in use, at full speed.
                                     "   Power State                              : Active\n"})
                EXPECT_TRUE(contains(shown.out, line)) << line << shown.out;
            const Outcome again = run(timers);
            EXPECT_EQ(again.exitCode, 2) << again.out << again.err;
            EXPECT_TRUE(contains(again.out, "The requested power setting is same as existing")) << again.out;
            const Outcome off = run({"SETPOWER", n, "LD", "0", "disable"});
            EXPECT_EQ(off.exitCode, 0) << off.out << off.err;
            EXPECT_TRUE(contains(run({"GETCONFIG", n, "LD", "0"}).out,
                                 "   Power Settings                           : Disabled\n"));
        }
        for (const char* log : {"DEVICE", "DEAD"}) {
            const Outcome cleared = run({"GETLOGS", n, log, "clear"});
            EXPECT_EQ(cleared.exitCode, 0) << log << "\n" << cleared.out << cleared.err;
            EXPECT_TRUE(contains(cleared.out, "Command completed successfully.")) << cleared.out;
            const Outcome read = run({"GETLOGS", n, log});
            EXPECT_EQ(read.exitCode, 0) << log << "\n" << read.out << read.err;
            EXPECT_TRUE(contains(read.out, "<ControllerLog ")) << read.out;
            EXPECT_FALSE(contains(read.out, "Entry ")) << read.out;
        }
    }
}

// The dead-drive log of failing's adapter lists its two failed drives
// until it is cleared: a clear of the drive error table (one counter of
// every drive) leaves it as it was.
TEST(FirmwareAdapterSettings, TheDeadDriveLogListsTheFailedDrivesUntilCleared)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    auto run = [&](const std::vector<std::string>& words) { return runKept(folder, "failing", words); };
    const Outcome before = run({"GETLOGS", "3", "DEAD"});
    ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
    EXPECT_TRUE(contains(before.out, "<deadDriveEntry adapterID=\"2\" channelID=\"0\" deviceID=\"3\"")) << before.out;
    EXPECT_TRUE(contains(before.out, "<deadDriveEntry adapterID=\"2\" channelID=\"0\" deviceID=\"4\"")) << before.out;
    EXPECT_EQ(run({"GETLOGS", "3", "DEVICE", "clear", "5", "ALL"}).exitCode, 0);
    EXPECT_TRUE(contains(run({"GETLOGS", "3", "DEAD"}).out, "<deadDriveEntry "))
        << "a device log clear clears no dead drive";
    EXPECT_EQ(run({"GETLOGS", "3", "DEAD", "clear"}).exitCode, 0);
    EXPECT_FALSE(contains(run({"GETLOGS", "3", "DEAD"}).out, "<deadDriveEntry "));
}

// The phy numbers a PHYERRORLOG listing gives, in order.
std::vector<int> listedPhys(const std::string& listing)
{
    std::vector<int> phys;
    std::istringstream lines(listing);
    const std::string label = "   PHY Identifier                             : ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(label, 0) == 0)
            phys.push_back(std::stoi(line.substr(label.size())));
    return phys;
}

TEST(FirmwareAdapterSettings, EveryAdapterListsEachPhyByItsOwnNumber)
{
    const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Adapter adapter : {Adapter{"mixed", "2"}, Adapter{"mixed", "3"}, Adapter{"large-8", "2"},
                                  Adapter{"failing", "3"}, Adapter{"firmware-cage", "1"}}) {
        SCOPED_TRACE(std::string(adapter.machine) + " controller " + adapter.controller);
        Folder folder;
        const Outcome listed = runSimulated(folder, {adapter.machine, "PHYERRORLOG", adapter.controller});
        EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
        EXPECT_EQ(listedPhys(listed.out), eight) << listed.out;
    }
}

} // namespace
