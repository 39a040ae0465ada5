// Standard output cut short is a failure the run names: under a file-size
// limit, on a full device or on a pipe nobody reads, veldran-sim says once
// on standard error why its output is not whole and exits with 1 where it
// would have exited with 0; an exit code that was a failure already stays,
// and the event log keeps the command's own outcome.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// The lines of `text`, each without its line end.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Standard error without the simulator's line naming its machine.
std::vector<std::string> programErrors(const std::string& err)
{
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(err))
        if (line.rfind("veldran-sim: simulated machine", 0) != 0)
            lines.push_back(line);
    return lines;
}

// The text of the event log's last entry (past its time stamp).
std::string lastEntry(const std::string& log)
{
    const std::vector<std::string> lines = linesOf(log);
    return lines.empty() || lines.back().size() < 26 ? std::string() : lines.back().substr(26);
}

// veldran-sim with `words` in the folder (its temporary folder too), after
// the shell's `before`, its standard output sent to `output` and its event
// log to events.log there.
Outcome runInto(const Folder& folder, const std::vector<std::string>& words, const std::string& before,
                const std::string& output)
{
    std::string command = "cd " + shellWord(folder.path) + " && " + before + "TMPDIR=" + shellWord(folder.path) +
                          " exec " + shellWord(VELDRAN_SIM_PATH);
    for (const std::string& word : words)
        command += " " + shellWord(word);
    command += " eventlog events.log >" + shellWord(output) + " 2>err";
    Outcome run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = output == "out" ? slurp(folder.path + "/out") : "";
    run.err = slurp(folder.path + "/err");
    return run;
}

TEST(StandardOutput, OutputCutShortIsNamedAndFailsARunThatSucceeded)
{
    const std::vector<std::string> listing = {"mixed", "GETCONFIG", "1", "AL"};
    Folder whole;
    const Outcome full = runSimulated(whole, listing);
    ASSERT_EQ(0, full.exitCode) << full.err;
    EXPECT_EQ(std::vector<std::string>{}, programErrors(full.err));
    ASSERT_GT(full.out.size(), 8192u);

    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* before;
        const char* output;
        int exitCode;
        const char* reason;
        const char* entry;
    } const cases[] = {
        // 2048 or 4096 bytes, as the shell counts its blocks.
        {"a listing under a file-size limit", listing, "ulimit -f 4; ", "out", 1, "File too large",
         "Status: success, ReturnCode: 0x0"},
        {"a listing on a full device", listing, "", "/dev/full", 1, "No space left on device",
         "Status: success, ReturnCode: 0x0"},
        {"invalid arguments on a full device", {"mixed", "GETCONFIG", "1", "XX"}, "", "/dev/full", 3,
         "No space left on device", "Status: invalid arguments, ReturnCode: 0x3"},
        {"an invalid controller number on a full device", {"mixed", "GETCONFIG", "9", "AL"}, "", "/dev/full", 6,
         "No space left on device", "Status: invalid adapter, ReturnCode: 0x6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const Outcome run = runInto(folder, c.words, c.before, c.output);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.err;
        EXPECT_EQ(std::vector<std::string>{std::string("Standard output could not be written whole: ") + c.reason + "."},
                  programErrors(run.err));
        EXPECT_EQ(c.entry, lastEntry(slurp(folder.path + "/events.log")));
        if (std::string(c.output) == "out") {
            EXPECT_FALSE(run.out.empty());
            EXPECT_LT(run.out.size(), full.out.size());
            EXPECT_EQ(full.out.substr(0, run.out.size()), run.out) << "what reached the file is the listing's start";
        }
    }
}

// The simulator holds SIGPIPE back for its own end, so that a pipe nobody
// reads fails the listing's writes (as it does for a program that ignores
// the signal): the run says so and fails.
TEST(StandardOutput, APipeNobodyReadsFailsTheSimulatedRun)
{
    Folder folder;
    int output[2] = {-1, -1};
    int said[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(output, O_CLOEXEC));
    ASSERT_EQ(0, ::pipe2(said, O_CLOEXEC));
    ::close(output[0]);
    const pid_t run = startSimulated({"mixed", "GETCONFIG", "1", "AL"}, -1, output[1], folder.path, folder.path, said[1]);
    ::close(output[1]);
    ::close(said[1]);
    std::string err;
    char chunk[4096];
    for (ssize_t got; (got = ::read(said[0], chunk, sizeof chunk)) > 0;)
        err.append(chunk, static_cast<std::size_t>(got));
    ::close(said[0]);
    int status = 0;
    ASSERT_EQ(run, ::waitpid(run, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(std::vector<std::string>{"Standard output could not be written whole: Broken pipe."},
              programErrors(err));
}

} // namespace
