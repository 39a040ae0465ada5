// The logs of PLAYCONFIG and SAVECONFIG through the entry on the simulated
// "mixed" machine, on a disk that fills up and at the file-size limit: the
// lines the log could not take are left out whole (never a line cut
// midway), the log is named once on standard error with the reason, and
// the command ends as it would with room.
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

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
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

std::string said(const std::string& log, const std::string& reason)
{
    return "The log file " + log + " could not be written: " + reason + "; it is left as it was.\n";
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
            EXPECT_TRUE(has(result.err, said(log, "No space left on device"))) << result.err;
            const std::string kept = fileContent(log);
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
