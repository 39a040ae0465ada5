// A machine's configuration saved, every logical drive of both controllers
// deleted and the configuration played back: every logical drive comes
// back on the drives it had, at its RAID level (the firmware-API adapter's
// RAID 6, and a RAID 0 and a RAID 10 made on it first, among them), of the
// size it was saved with and taking on its drives what it took before, in
// a partition table that gave back the deleted drives' entries; also when
// the drives it was made on have no room left.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

bool startsWith(const std::string& line, const char* start) { return line.rfind(start, 0) == 0; }

// What names each logical drive of a listing: its number, name, RAID level
// and the drives it lies on.
std::string drivesOf(const std::string& listing)
{
    std::string kept;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (startsWith(line, "Logical Device Number") || startsWith(line, "   Logical Device Name ") ||
            startsWith(line, "   RAID Level ") || startsWith(line, "   Segment "))
            kept += line + "\n";
    return kept;
}

// The sizes of a listing's lines that start with `label`, in MB.
std::vector<long> sizesOf(const std::string& listing, const char* label = "   Size  ")
{
    std::vector<long> sizes;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (startsWith(line, label))
            sizes.push_back(std::strtol(line.substr(line.find(':') + 1).c_str(), nullptr, 10));
    return sizes;
}

// What a controller's logical drives and drives show of the space they
// take: the drives each logical drive lies on, its size, and each drive's
// used size.
struct Layout {
    std::string drives;
    std::vector<long> sizes;
    std::vector<long> used;
};

// Runs of veldran-sim on one machine whose state a folder keeps.
class KeptMachine {
public:
    KeptMachine(Folder& folder, const std::string& machine)
        : folder_(folder), machine_(machine), state_("--state=" + folder.path + "/" + machine + ".runs")
    {
    }
    Outcome run(std::vector<std::string> words) const
    {
        words.insert(words.begin(), {state_, machine_});
        return runSimulated(folder_, words);
    }
    Layout layout(int controller) const
    {
        const std::string logical = run({"GETCONFIG", std::to_string(controller), "LD"}).out;
        const std::string physical = run({"GETCONFIG", std::to_string(controller), "PD"}).out;
        return {drivesOf(logical), sizesOf(logical), sizesOf(physical, "         Used Size ")};
    }
    // SAVECONFIG, DELETE ALL on both controllers, PLAYCONFIG.
    void saveDeleteAndPlay() const
    {
        const std::string xml = folder_.path + "/saved.xml";
        ASSERT_EQ(0, run({"SAVECONFIG", xml, folder_.path + "/save.log"}).exitCode);
        for (const char* controller : {"1", "2"}) {
            const Outcome deleted = run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"});
            ASSERT_EQ(0, deleted.exitCode) << deleted.out;
        }
        const Outcome played = run({"PLAYCONFIG", xml, folder_.path + "/play.log"});
        ASSERT_EQ(0, played.exitCode) << played.out << slurp(folder_.path + "/play.log");
    }

private:
    Folder& folder_;
    std::string machine_;
    std::string state_;
};

void expectSameLayout(const Layout& before, const Layout& after)
{
    EXPECT_EQ(before.drives, after.drives);
    EXPECT_EQ(before.sizes, after.sizes);
    EXPECT_EQ(before.used, after.used);
}

TEST(MachineRoundTrip, EveryLogicalDriveOfBothControllersComesBack)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const KeptMachine machine(folder, "large-32");
    for (const char* level : {"0", "10"}) {
        const Outcome made = machine.run({"CREATE", "2", "LOGICALDRIVE", "10240", level, "0", "0", "0", "1", "0", "2",
                                          "0", "3", "noprompt"});
        ASSERT_EQ(0, made.exitCode) << made.out;
    }
    Layout before[2];
    for (int c = 0; c < 2; ++c) {
        before[c] = machine.layout(c + 1);
        ASSERT_EQ(before[c].sizes.size(), c == 0 ? 8u : 10u) << before[c].drives;
    }
    EXPECT_NE(before[1].drives.find("   RAID Level                               : 10\n"), std::string::npos);
    machine.saveDeleteAndPlay();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("controller " + std::to_string(c + 1));
        expectSameLayout(before[c], machine.layout(c + 1));
    }
}

// The firmware-API adapter's drives filled: a RAID 1 on drives 3 and 4 and
// a RAID 5 on drives 0 to 2 take all the room its own logical drives leave.
// Played back, each drive fits again in the room it had.
TEST(MachineRoundTrip, ALogicalDriveThatFillsItsDrivesComesBack)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const KeptMachine machine(folder, "mixed");
    for (const std::vector<std::string>& members :
         {std::vector<std::string>{"1", "0", "3", "0", "4"}, std::vector<std::string>{"5", "0", "0", "0", "1", "0", "2"}}) {
        std::vector<std::string> words = {"CREATE", "2", "LOGICALDRIVE", "MAX"};
        words.insert(words.end(), members.begin(), members.end());
        words.push_back("noprompt");
        const Outcome made = machine.run(words);
        ASSERT_EQ(0, made.exitCode) << made.out;
    }
    const Layout before = machine.layout(2);
    ASSERT_EQ(before.sizes.size(), 4u) << before.drives;
    ASSERT_EQ(before.used.size(), 6u);
    // Every member has no room left but what no segment fills.
    for (std::size_t drive = 0; drive < 5; ++drive)
        EXPECT_EQ(before.used[drive], 572324) << "drive " << drive;
    machine.saveDeleteAndPlay();
    expectSameLayout(before, machine.layout(2));
}

} // namespace
