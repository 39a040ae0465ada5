// Which runs a machine's kept state keeps when runs end otherwise than by
// themselves or meet: a run ended by a signal after a controller took a
// change is kept, one ended before is not; a second run on the same state
// waits for the first and replays its change; a help request, a word that
// names no command and a mistyped command word are never kept.
#include "tests/machines/SimulatedProgram.h"
#include "simulator/machines/KeptRuns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace SimulatedProgramRun;
using Sim::Machines::CommandLine;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Waits (up to a minute) until `ready` holds.
template <typename Ready>
bool waitFor(Ready ready)
{
    for (int tries = 0; tries < 6000; ++tries) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether some process holds the state lock file `path`.
bool lockHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Ends the stopped process `run` with `signal`; its wait status.
int endStopped(pid_t run, int signal)
{
    ::kill(run, signal);
    ::kill(run, SIGCONT);
    int status = 0;
    ::waitpid(run, &status, 0);
    return status;
}

std::vector<CommandLine> keptRuns(const std::string& state)
{
    std::vector<CommandLine> runs;
    std::string error;
    EXPECT_TRUE(Sim::Machines::readKeptRuns(state, runs, error)) << error;
    return runs;
}

TEST(KeptRunsUnderSignals, ARunEndedBySignalIsKeptOnlyAfterAControllerTookAChange)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = folder.path + "/large.runs";
    const std::vector<std::string> head = {"--state=" + state, "large-32"};
    const auto run = [&](std::vector<std::string> words) {
        words.insert(words.begin(), head.begin(), head.end());
        return runSimulated(folder, words);
    };
    const std::string xml = folder.path + "/large.xml", log = folder.path + "/play.log";
    ASSERT_EQ(0, run({"SAVECONFIG", xml, folder.path + "/save.log"}).exitCode);
    for (const char* controller : {"1", "2"})
        ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const std::size_t keptBefore = keptRuns(state).size();
    std::vector<std::string> play = head;
    play.insert(play.end(), {"PLAYCONFIG", xml, log});

    // Stopped while it waits for the state, before the machine is built:
    // nothing was changed, nothing is kept.
    const std::string lock = folder.path + "/large.lock";
    const int holder = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(0, ::flock(holder, LOCK_EX));
    const pid_t early = startSimulated(play, -1, -1, "", folder.path);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(early, SIGSTOP);
    ::close(holder);
    const int earlyStatus = endStopped(early, SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(earlyStatus) && WTERMSIG(earlyStatus) == SIGTERM) << earlyStatus;
    EXPECT_EQ(keptBefore, keptRuns(state).size());

    // Stopped once the first logical drives were made: kept, and the next
    // run has every logical drive.
    const pid_t late = startSimulated(play, -1, -1, "", folder.path);
    ASSERT_TRUE(waitFor([&] { return contains(slurp(log), "Logical drive has been applied successfully"); }));
    ::kill(late, SIGSTOP);
    const int lateStatus = endStopped(late, SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(lateStatus) && WTERMSIG(lateStatus) == SIGTERM) << lateStatus;
    const std::vector<CommandLine> kept = keptRuns(state);
    ASSERT_EQ(keptBefore + 1, kept.size());
    EXPECT_EQ("PLAYCONFIG", kept.back().front());
    for (const char* controller : {"1", "2"}) {
        const Outcome listed = run({"GETCONFIG", controller, "LD"});
        std::size_t drives = 0;
        for (std::size_t at = listed.out.find("Logical Device Number"); at != std::string::npos;
             at = listed.out.find("Logical Device Number", at + 1))
            ++drives;
        EXPECT_EQ(8u, drives) << "controller " << controller << "\n" << listed.out;
    }
}

// A run started while another holds the state waits for it, then replays
// what the first kept: both changes are there, in the order they were made.
TEST(KeptRunsUnderSignals, ASecondRunOnTheSameStateWaitsAndKeepsBothChanges)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = folder.path + "/mixed.runs";
    const std::vector<std::string> first = {"--state=" + state, "mixed", "SETNAME", "1", "LOGICALDRIVE", "0", "FirstName"};
    const std::vector<std::string> second = {"--state=" + state, "mixed", "SETNAME", "1", "LOGICALDRIVE", "2", "SecondName"};
    const pid_t one = startSimulated(first, -1, -1, "", folder.path);
    ASSERT_TRUE(waitFor([&] { return lockHeld(folder.path + "/mixed.lock"); }));
    ::kill(one, SIGSTOP);
    const std::string waitingNote = folder.path + "/second.err";
    const int errors = ::open(waitingNote.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t two = startSimulated(second, -1, -1, "", folder.path, errors);
    ::close(errors);
    ASSERT_TRUE(waitFor([&] { return contains(slurp(waitingNote), "waiting for another run on " + state); }));
    int status = 0;
    EXPECT_EQ(0, ::waitpid(two, &status, WNOHANG)) << "the second run went on while the first held the state";
    ::kill(one, SIGCONT);
    ASSERT_EQ(one, ::waitpid(one, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(two, ::waitpid(two, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ((std::vector<CommandLine>{{"SETNAME", "1", "LOGICALDRIVE", "0", "FirstName"},
                                        {"SETNAME", "1", "LOGICALDRIVE", "2", "SecondName"}}),
              keptRuns(state));
    const Outcome listed = runSimulated(folder, {"--state=" + state, "mixed", "GETCONFIG", "1", "LD"});
    EXPECT_TRUE(contains(listed.out, "FirstName")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "SecondName")) << listed.out;
}

// Lines the program answers with its menu or a command's help, whatever
// else they carry, change nothing and are not kept; a password on such a
// line never reaches the runs file.
TEST(KeptRunsUnderSignals, HelpUnknownWordsAndTyposAreNotKept)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = folder.path + "/mixed.runs";
    const std::vector<std::vector<std::string>> lines = {
        {"ATAPASWORD", "1", "SET", "Sekr1tPw", "0", "6"},
        {"TAKS", "START", "1", "DEVICE", "0", "9", "SECUREERASE", "PwTau19", "noprompt"},
        {"NOSUCHWORD"},
        {"ATAPASSWORD"},
        {"SETNAME", "noprompt"},
        {"DELETE", "eventlog", folder.path + "/events.log"},
    };
    for (const std::vector<std::string>& line : lines) {
        std::vector<std::string> words = line;
        words.insert(words.begin(), {"--state=" + state, "mixed"});
        const Outcome refused = runSimulated(folder, words);
        EXPECT_NE(0, refused.exitCode) << line.front();
    }
    EXPECT_TRUE(keptRuns(state).empty()) << slurp(state);

    struct Case {
        CommandLine words;
        bool help;
    };
    const Case cases[] = {
        {{"SETNAME"}, true},
        {{"SETNAME", "nologs"}, true},
        {{"SETNAME", "eventlog", "a.log", "errorlog", "b.log"}, true},
        {{"SETNAME", "1"}, false},
        {{"SETNAME", "1", "noprompt"}, false},
        {{}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.help, Sim::Machines::helpRequest(c.words)) << c.words.size();
}

} // namespace
