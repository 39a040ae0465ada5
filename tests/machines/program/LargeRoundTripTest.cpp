// A large machine's configuration saved, every logical drive of both
// controllers deleted and the configuration played back: every logical
// drive comes back on the drives it had, at its RAID level (the firmware-API
// adapter's RAID 6, and a RAID 0 and a RAID 10 made on it first, among
// them), never smaller than it was saved, in a partition table that gave
// back the deleted drives' entries.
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

std::vector<long> sizesOf(const std::string& listing)
{
    std::vector<long> sizes;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (startsWith(line, "   Size  "))
            sizes.push_back(std::strtol(line.substr(line.find(':') + 1).c_str(), nullptr, 10));
    return sizes;
}

TEST(LargeMachineRoundTrip, EveryLogicalDriveOfBothControllersComesBack)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string machine = "large-32";
    const std::string state = "--state=" + folder.path + "/large.runs";
    const auto run = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {state, machine});
        return runSimulated(folder, words);
    };
    for (const char* level : {"0", "10"}) {
        const Outcome made = run({"CREATE", "2", "LOGICALDRIVE", "10240", level, "0", "0", "0", "1", "0", "2", "0",
                                  "3", "noprompt"});
        ASSERT_EQ(0, made.exitCode) << made.out;
    }
    std::string before[2];
    for (int c = 0; c < 2; ++c) {
        before[c] = run({"GETCONFIG", std::to_string(c + 1), "LD"}).out;
        ASSERT_EQ(sizesOf(before[c]).size(), c == 0 ? 8u : 10u) << before[c];
    }
    EXPECT_NE(before[1].find("   RAID Level                               : 10\n"), std::string::npos);
    const std::string xml = folder.path + "/large.xml";
    ASSERT_EQ(0, run({"SAVECONFIG", xml, folder.path + "/save.log"}).exitCode);
    for (const char* controller : {"1", "2"}) {
        const Outcome deleted = run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"});
        ASSERT_EQ(0, deleted.exitCode) << deleted.out;
    }
    const Outcome played = run({"PLAYCONFIG", xml, folder.path + "/play.log"});
    ASSERT_EQ(0, played.exitCode) << played.out << slurp(folder.path + "/play.log");

    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("controller " + std::to_string(c + 1));
        const std::string after = run({"GETCONFIG", std::to_string(c + 1), "LD"}).out;
        EXPECT_EQ(drivesOf(before[c]), drivesOf(after));
        // A drive played back is never smaller than it was saved; its
        // members are rounded up to the stripe (and a RAID 6's to the whole
        // megabytes its geometry takes), so it may be larger by less than a
        // megabyte a member.
        const std::vector<long> saved = sizesOf(before[c]), made = sizesOf(after);
        ASSERT_EQ(saved.size(), made.size()) << after;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_GE(made[i], saved[i]) << "logical drive " << i;
            EXPECT_LT(made[i], saved[i] + 8) << "logical drive " << i;
        }
    }
}

} // namespace
