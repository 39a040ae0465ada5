// Runs of veldran-sim started at once, each its own process, that write
// one file: sixteen on one event log keep every earlier entry and each of
// theirs, counted once; several SAVECONFIGs of one file leave one whole
// save and nothing beside it.
#include "tests/machines/SimulatedProgram.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// `runs` runs of `words` started at once; the exit code of each.
std::vector<int> runAtOnce(const Folder& folder, const std::vector<std::string>& words, int runs)
{
    std::vector<pid_t> started;
    for (int r = 0; r < runs; ++r)
        started.push_back(startSimulated(words, -1, -1, folder.path, folder.path));
    std::vector<int> codes;
    for (pid_t run : started) {
        int status = 0;
        codes.push_back(run > 0 && ::waitpid(run, &status, 0) == run && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                                          : -1);
    }
    return codes;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

size_t countContaining(const std::vector<std::string>& lines, const std::string& part)
{
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

TEST(RunsAtOnce, SixteenRunsOnOneEventLogKeepEveryEntry)
{
    constexpr int Runs = 16;
    constexpr int Earlier = 20; // the entries of ten earlier runs
    Folder folder;
    std::string earlier = std::to_string(Earlier - 1) + "\n";
    for (int e = 0; e < Earlier; ++e)
        earlier += "Wed Dec 31 23:00:00 2025  an earlier run's entry " + std::to_string(e) + "\n";
    const std::string log = folder.scratch.write("QelmEvt.log", earlier);

    const std::vector<int> codes = runAtOnce(folder, {"mixed", "LIST", "eventlog", log}, Runs);
    EXPECT_EQ(codes, std::vector<int>(Runs, 0));

    const std::string after = slurp(log);
    ASSERT_EQ(after.compare(0, 3, std::to_string(Earlier - 1 + 2 * Runs) + "\n"), 0)
        << "each entry counted once:\n" << after.substr(0, 200);
    EXPECT_EQ(after.substr(after.find('\n') + 1, earlier.size() - 3), earlier.substr(3)) << "every earlier entry";
    const std::vector<std::string> lines = linesOf(after);
    EXPECT_EQ(lines.size(), static_cast<size_t>(1 + Earlier + 2 * Runs));
    EXPECT_EQ(countContaining(lines, " LIST eventlog " + log), static_cast<size_t>(Runs));
    EXPECT_EQ(countContaining(lines, "Status: success, ReturnCode: 0x0"), static_cast<size_t>(Runs));
    EXPECT_EQ(TestSupport::leftBeside(log), std::vector<std::string>{});
}

TEST(RunsAtOnce, SavesOfOneFileAtOnceLeaveOneWholeSave)
{
    constexpr int Runs = 8;
    Folder folder;
    // One save alone: what each of the runs at once writes whole.
    const std::string alone = folder.scratch.path("alone.xml");
    ASSERT_EQ(runSimulated(folder, {"mixed", "SAVECONFIG", alone, folder.scratch.path("alone.log")}).exitCode, 0);
    const std::string whole = slurp(alone);
    ASSERT_GT(whole.size(), 1000u);

    const std::string saved = folder.scratch.write("saved.xml", "a previous save\n");
    const std::vector<int> codes =
        runAtOnce(folder, {"mixed", "SAVECONFIG", saved, folder.scratch.path("saved.log")}, Runs);
    EXPECT_EQ(codes, std::vector<int>(Runs, 0));
    EXPECT_TRUE(slurp(saved) == whole) << "one whole save, " << slurp(saved).size() << " bytes of " << whole.size();
    EXPECT_EQ(TestSupport::leftBeside(saved), std::vector<std::string>{});
}
