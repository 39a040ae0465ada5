// The logs of PLAYCONFIG and SAVECONFIG, and the controller console's log
// of UARTLOG and GETLOGS, through the entry on the simulated "mixed"
// machine, on a disk that fills up, at the file-size limit and under a
// lock another process keeps: the lines the log could not take are left
// out whole (never a line cut midway), the log is named once on standard
// error with the reason; a command whose log is only a record ends as it
// would with room, one whose product the log is (the console's) fails.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ChildRun.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/HeldLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace FrontendTest;

namespace {

class CommandLogs : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        sim->addDirectory("/var/log");
        sim->addDirectory("/tmp/roomy");
        sim->addDirectory("/tmp/full");
        std::string error;
        ASSERT_TRUE(Sim::Machines::buildNamedMachine("mixed", sim.kernel(), machine, error)) << error;
        ASSERT_EQ(run({"veldran", "SAVECONFIG", xml, Platform::path("/var/log/saved.log")}).exitCode, 0);
    }
    void TearDown() override
    {
        UtilFreeHandleResources();
        StorDebugDeleteAll();
    }

    static RunResult run(const std::vector<std::string>& words)
    {
        return runEntry(words, [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    }

    // The command's words with `log` as its log.
    std::vector<std::string> command(const std::string& word, const std::string& log) const
    {
        if (word == "PLAYCONFIG")
            return {"veldran", word, xml, log};
        return {"veldran", word, Platform::path("/var/log/again.xml"), log};
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    const std::string xml = Platform::path("/var/log/saved.xml");
};

// The lines of a log without their time stamps (a run's own).
std::vector<std::string> unstamped(const std::string& log)
{
    std::vector<std::string> lines = linesOf(log);
    for (std::string& line : lines)
        if (line.size() >= 26)
            line.erase(0, 26);
    return lines;
}

// `kept`: lines of the run went into the log before the one it could not
// take.
std::string said(const std::string& log, const std::string& reason, bool kept = false)
{
    return "The log file " + log + " could not be written: " + reason +
           (kept ? "; it keeps the lines this run added before it.\n" : "; it is left as it was.\n");
}

} // namespace

// Room for every entry but half the last: the entries before it are kept
// whole, the last is left out whole; with no room at all, nothing.
TEST_F(CommandLogs, AFullDiskLeavesOutWholeEntriesAndNamesTheLogOnce)
{
    // SAVECONFIG's entries open with a line end of their own.
    const struct {
        const char* word;
        bool entryOpensWithLineEnd;
    } cases[] = {{"PLAYCONFIG", false}, {"SAVECONFIG", true}};
    for (const auto& c : cases) {
        const std::string word = c.word;
        SCOPED_TRACE(word);
        const std::string roomyLog = Platform::path("/tmp/roomy/" + word + ".log");
        const RunResult roomy = run(command(word, roomyLog));
        const std::string entries = fileContent(roomyLog);
        ASSERT_EQ(roomy.err.find("could not be written"), std::string::npos) << roomy.err;
        ASSERT_GT(entries.size(), 2u);
        const std::size_t lastEntry = entries.rfind('\n', entries.size() - 2) + (c.entryOpensWithLineEnd ? 0 : 1);
        for (const std::size_t room : {std::size_t(0), lastEntry + (entries.size() - lastEntry) / 2}) {
            SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
            const std::string log = Platform::path("/tmp/full/" + word + std::to_string(room) + ".log");
            TestSupport::FullDiskKernel full(sim.kernel(), Platform::path("/tmp/full"), room);
            RunResult result;
            {
                Sim::KernelOverride onFullDisk(full);
                result = run(command(word, log));
            }
            EXPECT_EQ(result.exitCode, roomy.exitCode) << result.out;
            EXPECT_EQ(occurrences(result.err, "could not be written"), 1u) << result.err;
            const std::string kept = fileContent(log);
            EXPECT_TRUE(has(result.err, said(log, "No space left on device", !kept.empty()))) << result.err;
            EXPECT_EQ(kept.size(), room == 0 ? 0 : lastEntry) << kept;
            EXPECT_EQ(unstamped(kept), unstamped(entries.substr(0, kept.size())));
        }
    }
}

// A file-size limit, its signal at the default as a shell leaves it, with
// the play log a few bytes short of it: no line goes in, none is cut, the
// run is not stopped and ends as it would.
TEST_F(CommandLogs, AFileSizeLimitLeavesThePlayLogAsItWas)
{
    const std::string roomyLog = Platform::path("/tmp/roomy/play.log");
    const int roomyExit = run(command("PLAYCONFIG", roomyLog)).exitCode;
    constexpr rlim_t Limit = 65536;
    const std::string log = Platform::path("/var/log/limit.log");
    const std::string before = std::string(Limit - 21, 'x') + "\n";
    std::ofstream(log, std::ios::binary) << before;
    const TestSupport::ChildEnd end = TestSupport::runInChild([&](int sayTo) {
        const rlimit limit{Limit, Limit};
        if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 100;
        const RunResult result = run(command("PLAYCONFIG", log));
        const ssize_t wrote = ::write(sayTo, result.err.data(), result.err.size());
        return wrote == static_cast<ssize_t>(result.err.size()) ? result.exitCode : 101;
    });
    ASSERT_TRUE(end.started);
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
    EXPECT_EQ(end.exitCode, roomyExit);
    const std::string& err = end.said;
    EXPECT_EQ(occurrences(err, "could not be written"), 1u) << err;
    EXPECT_TRUE(has(err, said(log, "File too large"))) << err;
    EXPECT_TRUE(fileContent(log) == before) << "the log grew to " << fileContent(log).size() << " bytes";
}

// Another run holds the play log's lock (the runs' lock file beside it)
// and keeps it: PLAYCONFIG waits one bounded time for all its lines, then
// writes them unlocked, and plays the whole file, ending as it would. A
// process that locks the log itself, as any reader of it may, keeps
// nothing out and is not waited for.
TEST_F(CommandLogs, APlayLogAnotherProcessHoldsLockedIsWrittenAfterOneBound)
{
    const RunResult roomy = run(command("PLAYCONFIG", Platform::path("/tmp/roomy/play.log")));
    for (const bool runsLock : {true, false}) {
        SCOPED_TRACE(runsLock ? "the runs' lock" : "the log itself");
        const std::string log = Platform::path(runsLock ? "/var/log/held.log" : "/var/log/read.log");
        const std::string before = "an earlier playback's line\n";
        std::ofstream(log, std::ios::binary) << before;
        std::ofstream(log + ".lock", std::ios::binary);
        TestSupport::HeldLock held(runsLock ? log + ".lock" : log);
        ASSERT_TRUE(held.holds());
        const auto start = std::chrono::steady_clock::now();
        const RunResult result = run(command("PLAYCONFIG", log));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(runsLock ? 15 : 5));
        EXPECT_EQ(result.exitCode, roomy.exitCode) << result.out << result.err;
        std::string out = result.out;
        const std::size_t named = out.find(log);
        ASSERT_NE(named, std::string::npos) << out;
        EXPECT_EQ(out.replace(named, log.size(), Platform::path("/tmp/roomy/play.log")), roomy.out);
        EXPECT_EQ(occurrences(result.err, "could not be written"), 0u) << result.err;
        const std::string after = fileContent(log);
        ASSERT_EQ(after.compare(0, before.size(), before), 0) << after;
        EXPECT_EQ(unstamped(after.substr(before.size())),
                  unstamped(fileContent(Platform::path("/tmp/roomy/play.log"))));
    }
}

namespace {

// The controller console's log of the mixed machine's framework-family
// controller, and the two commands that write it: the interactive console
// (its lines on standard input) and the UART log of GETLOGS.
const char* const ConsoleLog = "/var/log/Controller_1_log.txt";

struct ConsoleCommand {
    const char* what;
    std::vector<std::string> words;
    const char* input;
};

const ConsoleCommand ConsoleCommands[] = {
    {"UARTLOG CONSOLE", {"veldran", "UARTLOG", "1", "CONSOLE", "noprompt"}, "help\nshow\nexit\n"},
    {"GETLOGS uart", {"veldran", "GETLOGS", "1", "uart"}, ""},
};

// `run` with `input` on standard input.
RunResult runWithInput(const std::vector<std::string>& words, const std::string& input,
                       const std::function<RunResult(const std::vector<std::string>&)>& run)
{
    const std::string typed = Platform::path("/tmp/typed.txt");
    std::ofstream(typed, std::ios::binary) << input;
    std::fflush(stdin);
    const int saved = ::dup(0);
    const int fd = ::open(typed.c_str(), O_RDONLY | O_CLOEXEC);
    ::dup2(fd, 0);
    ::close(fd);
    const RunResult result = run(words);
    ::dup2(saved, 0);
    ::close(saved);
    std::clearerr(stdin);
    return result;
}

// The lines of a console log but its banners (their time stamps are the
// run's own).
std::vector<std::string> withoutBanners(const std::string& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(log))
        if (line.find("****************************") == std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace

// The console log on a disk with no room, and with room for only part of
// what the command writes: the lines that fit are kept whole and no line
// is cut, the log is named once on standard error, and the command, whose
// product the log is, fails.
TEST_F(CommandLogs, AFullDiskFailsTheConsoleLogsCommandsWithWholeLinesKept)
{
    const auto entry = [](const std::vector<std::string>& words) { return run(words); };
    const std::string log = Platform::path(ConsoleLog);
    for (const ConsoleCommand& c : ConsoleCommands) {
        SCOPED_TRACE(c.what);
        sim->removePath(ConsoleLog);
        const RunResult roomy = runWithInput(c.words, c.input, entry);
        ASSERT_EQ(roomy.exitCode, 0) << roomy.out << roomy.err;
        const std::string whole = fileContent(log);
        ASSERT_GT(linesOf(whole).size(), 4u) << whole;
        for (const std::size_t room : {std::size_t(0), whole.size() - whole.size() / 3}) {
            SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
            sim->removePath(ConsoleLog);
            TestSupport::FullDiskKernel full(sim.kernel(), log, room);
            RunResult result;
            {
                Sim::KernelOverride onFullDisk(full);
                result = runWithInput(c.words, c.input, entry);
            }
            EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
            EXPECT_FALSE(has(result.out, "Command completed successfully.")) << result.out;
            // The log was opened: its write failed.
            EXPECT_FALSE(has(result.out + result.err, "could not be opened")) << result.out << result.err;
            if (c.words[1] == "GETLOGS") {
                EXPECT_TRUE(has(result.out + result.err, "The write operation for the structure dump failed."))
                    << result.out << result.err;
            }
            EXPECT_EQ(occurrences(result.err, "could not be written"), 1u) << result.err;
            EXPECT_TRUE(has(result.err, said(log, "No space left on device", room != 0))) << result.err;
            const std::string kept = fileContent(log);
            EXPECT_LE(kept.size(), room);
            EXPECT_TRUE(kept.empty() || kept.back() == '\n') << kept;
            const std::vector<std::string> keptLines = withoutBanners(kept);
            const std::vector<std::string> wholeLines = withoutBanners(whole);
            ASSERT_LE(keptLines.size(), wholeLines.size());
            EXPECT_TRUE(std::equal(keptLines.begin(), keptLines.end(), wholeLines.begin())) << kept;
        }
    }
}

// A file-size limit, its signal at the default, with the console log at
// it: no line goes in, the run is not stopped, and the command fails with
// the log named.
TEST_F(CommandLogs, AFileSizeLimitFailsTheConsoleLogsCommandsWithTheLogAsItWas)
{
    constexpr rlim_t Limit = 65536;
    const std::string log = Platform::path(ConsoleLog);
    const std::string before = std::string(Limit - 1, 'x') + "\n";
    for (const ConsoleCommand& c : ConsoleCommands) {
        SCOPED_TRACE(c.what);
        std::ofstream(log, std::ios::binary | std::ios::trunc) << before;
        const TestSupport::ChildEnd end = TestSupport::runInChild([&](int sayTo) {
            const rlimit limit{Limit, Limit};
            if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            const RunResult result =
                runWithInput(c.words, c.input, [](const std::vector<std::string>& words) { return run(words); });
            const std::string told = result.err + (has(result.out, "Command completed successfully.") ? "(success)" : "");
            const ssize_t wrote = ::write(sayTo, told.data(), told.size());
            return wrote == static_cast<ssize_t>(told.size()) ? result.exitCode : 101;
        });
        ASSERT_TRUE(end.started);
        ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
        EXPECT_EQ(end.exitCode, 1) << end.said;
        EXPECT_EQ(occurrences(end.said, "could not be written"), 1u) << end.said;
        EXPECT_TRUE(has(end.said, said(log, "File too large"))) << end.said;
        EXPECT_FALSE(has(end.said, "(success)"));
        EXPECT_TRUE(fileContent(log) == before) << "the log grew to " << fileContent(log).size() << " bytes";
    }
}
