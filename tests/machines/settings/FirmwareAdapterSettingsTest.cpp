// The settings of a simulated firmware-API adapter, run through veldran-sim
// as a user does: its drives' power management and its performance mode
// are taken, kept and read back (GETCONFIG AD, GETPERFORM, the support
// archive's performance-mode file) on the adapter with a managed cage
// (firmware-cage, whose enclosure processor has services of its own) as on
// the one without (mixed's controller 2); and every firmware-API adapter
// reports each of its phys by its own number.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
        const std::string state = "--state=" + folder.path + "/" + adapter.machine + ".runs";
        auto run = [&](std::vector<std::string> words) {
            words.insert(words.begin(), {state, adapter.machine});
            return runSimulated(folder, words);
        };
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
