// Which runs a machine's kept state keeps when runs end otherwise than by
// themselves or meet: a run ended by a signal after a controller took a
// change is kept as far as it went, one ended before is not, and a keep that
// fails says so; an interrupted playback's log shows what it did; a second
// run on the same state waits for the first and replays its change; a help
// request, a word that names no command and a mistyped command word are
// never kept; the standard streams a run was started without are not taken
// for the simulator's own files.
#include "tests/machines/SimulatedProgram.h"
#include "simulator/machines/kept/KeptRuns.h"
#include "common/streams/LogLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace SimulatedProgramRun;
using Sim::Machines::CommandLine;
using Sim::Machines::KeptRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t occurrences(const std::string& text, const std::string& part, std::size_t from = 0)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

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

constexpr int LongestWaitMilliseconds = 120 * 1000;

// Waits until `ready` holds (checked each time `fd` has something to read,
// which `drain` reads; at most two minutes in all).
template <typename Ready, typename Drain>
bool awaitOn(int fd, Ready ready, Drain drain)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LongestWaitMilliseconds);
    while (!ready()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd waited{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&waited, 1, static_cast<int>(left)) <= 0 || !drain())
            return ready();
    }
    return true;
}

// Reads the pipe `fd` until what came holds `text`.
bool readUntil(int fd, const std::string& text)
{
    std::string came;
    return awaitOn(fd, [&] { return contains(came, text); },
                   [&] {
                       char bytes[4096];
                       const ssize_t got = ::read(fd, bytes, sizeof bytes);
                       came.append(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
                       return got > 0;
                   });
}

// Waits until the file `name` of `folder` holds `text` past its first
// `from` bytes: looked at again each time a file of the folder changes or
// is put in place (a log written whole beside itself and moved over it).
bool awaitInFile(const std::string& folder, const std::string& name, std::size_t from, const std::string& text)
{
    const int changes = ::inotify_init1(IN_CLOEXEC);
    if (changes < 0 || ::inotify_add_watch(changes, folder.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO) < 0)
        return false;
    const bool seen = awaitOn(changes, [&] { return slurp(folder + "/" + name).find(text, from) != std::string::npos; },
                              [&] {
                                  char events[4096];
                                  return ::read(changes, events, sizeof events) > 0;
                              });
    ::close(changes);
    return seen;
}

// A pipe (or the pipe of a FIFO) filled to the brim: a run that writes to
// it waits there until the test reads, so it cannot end by itself.
class FullPipe {
public:
    // A pipe of its own; writer() is its end to hand on.
    FullPipe()
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            m_reader = ends[0];
            m_writer = ends[1];
        }
        fill();
    }
    // The FIFO made at `path`, opened at both ends.
    explicit FullPipe(const std::string& path)
    {
        if (::mkfifo(path.c_str(), 0600) == 0) {
            m_reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
        fill();
    }
    ~FullPipe()
    {
        for (int fd : {m_reader, m_writer})
            if (fd >= 0)
                ::close(fd);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    bool full() const { return m_full; }
    int writer() const { return m_writer; }
    // Reads what comes until the run `run` has ended; its wait status.
    int drainUntilEnded(pid_t run) const
    {
        int status = 0;
        char bytes[4096];
        while (::waitpid(run, &status, WNOHANG) == 0)
            if (::read(m_reader, bytes, sizeof bytes) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return status;
    }

private:
    void fill()
    {
        if (m_reader < 0 || m_writer < 0)
            return;
        ::fcntl(m_writer, F_SETPIPE_SZ, 4096);
        const char filler = '-';
        while (::write(m_writer, &filler, 1) == 1)
            ;
        m_full = errno == EAGAIN;
        // The test's own end blocks no more; the run's end is its own.
        ::fcntl(m_writer, F_SETFL, 0);
    }
    int m_reader = -1;
    int m_writer = -1;
    bool m_full = false;
};

// The lock a run takes on a log for each line it adds (its lock file
// beside the log, made here first): while the test holds it, the run
// waits at its next line of that log.
class HeldLogLock {
public:
    explicit HeldLogLock(const std::string& log)
        : m_fd(::open(Common::logLockName(log).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        hold();
    }
    ~HeldLogLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLogLock(const HeldLogLock&) = delete;
    HeldLogLock& operator=(const HeldLogLock&) = delete;
    bool held() const { return m_held; }
    void hold() { m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0; }
    void letGo()
    {
        ::flock(m_fd, LOCK_UN);
        m_held = false;
    }

private:
    int m_fd = -1;
    bool m_held = false;
};

std::vector<KeptRun> keptRuns(const std::string& state)
{
    std::vector<KeptRun> runs;
    std::string error;
    EXPECT_TRUE(Sim::Machines::readKeptRuns(state, runs, error)) << error;
    return runs;
}

// The logical drives GETCONFIG lists for `controller` on the kept state.
std::size_t listedDrives(const Folder& folder, const std::vector<std::string>& head, const char* controller)
{
    std::vector<std::string> words = head;
    words.insert(words.end(), {"GETCONFIG", controller, "LD"});
    const Outcome listed = runSimulated(folder, words);
    EXPECT_EQ(0, listed.exitCode) << listed.err;
    return occurrences(listed.out, "Logical Device Number");
}

// Ends the run `run` with `signal`; its wait status.
int endWith(pid_t run, int signal)
{
    ::kill(run, signal);
    int status = 0;
    ::waitpid(run, &status, 0);
    return status;
}

bool endedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// The tests' scratch folder; for those of an interrupted playback, large-32
// with its configuration saved and the logical drives of both controllers
// deleted (preparePlayback), then played back by startPlayback: the run can
// never end by itself (its standard output is a full pipe it waits to write
// at its end), and startPlayback returns once the machine's debug log shows
// the first `drives` logical drives made.
class KeptRunsUnderSignals : public ::testing::Test {
protected:
    void preparePlayback()
    {
        ASSERT_FALSE(folder.path.empty());
        output.reset(new FullPipe());
        ASSERT_TRUE(output->full());
        ASSERT_EQ(0, run({"SAVECONFIG", xml, folder.path + "/save.log"}).exitCode);
        for (const char* controller : {"1", "2"})
            ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
        keptBefore = keptRuns(largeState).size();
        ASSERT_EQ(2u, keptBefore);
    }

    Outcome run(std::vector<std::string> words)
    {
        words.insert(words.begin(), head.begin(), head.end());
        return runSimulated(folder, words);
    }

    std::vector<std::string> playback() const
    {
        std::vector<std::string> play = head;
        play.insert(play.end(), {"PLAYCONFIG", xml, playLog});
        return play;
    }

    // The playback's run, its standard error going to `errors`.
    pid_t startPlayback(int errors = -1, std::size_t drives = 1)
    {
        debugBefore = slurp(debugLog()).size();
        const pid_t playing = startSimulated(playback(), -1, output->writer(), "", folder.path, errors);
        std::size_t from = debugBefore;
        for (std::size_t made = 0; made < drives; ++made) {
            EXPECT_TRUE(awaitInFile(logFolder, "qorerror.txt", from, DriveMade)) << slurp(debugLog());
            from = slurp(debugLog()).find(DriveMade, from) + 1;
        }
        return playing;
    }

    // The playback's run, held at a line of its play log once that log
    // shows `drives` logical drives made: the play log's lock is let go
    // only until the log shows the next drive, so the run goes on at most
    // to the next drive's making (its debug line) before it waits again.
    pid_t startHeldPlayback(HeldLogLock& playLock, std::size_t drives)
    {
        debugBefore = slurp(debugLog()).size();
        const pid_t playing = startSimulated(playback(), -1, output->writer(), "", folder.path);
        std::size_t from = 0;
        for (std::size_t made = 0; made < drives; ++made) {
            playLock.letGo();
            EXPECT_TRUE(awaitInFile(folder.path, "play.log", from, DriveMade)) << slurp(playLog);
            playLock.hold();
            from = slurp(playLog).find(DriveMade, from) + 1;
        }
        return playing;
    }

    // How many logical drives the playback's debug log shows made.
    std::size_t drivesLogged() const { return occurrences(slurp(debugLog()), DriveMade, debugBefore); }
    std::string debugLog() const { return logFolder + "/qorerror.txt"; }

    static constexpr const char* DriveMade = "Logical drive created successfully";
    Folder folder;
    const std::string largeState = folder.path + "/large.runs";
    const std::string logFolder = folder.path + "/large.var-log";
    const std::vector<std::string> head = {"--state=" + largeState, "large-32"};
    const std::string xml = folder.path + "/large.xml";
    const std::string playLog = folder.path + "/play.log";
    std::unique_ptr<FullPipe> output;
    std::size_t keptBefore = 0;
    std::size_t debugBefore = 0;
};

// Ended while it waits for the state, before the machine is built, nothing
// was changed and nothing is kept; ended once a logical drive was made, it
// is kept with the changes the controllers took.
TEST_F(KeptRunsUnderSignals, ARunEndedBySignalIsKeptOnlyAfterAControllerTookAChange)
{
    ASSERT_NO_FATAL_FAILURE(preparePlayback());
    const std::string lock = folder.path + "/large.lock";
    const int holder = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(0, ::flock(holder, LOCK_EX));
    int said[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(said, O_CLOEXEC));
    const pid_t early = startSimulated(playback(), -1, -1, "", folder.path, said[1]);
    ::close(said[1]);
    EXPECT_TRUE(readUntil(said[0], "waiting for another run on " + largeState));
    ::close(said[0]);
    EXPECT_TRUE(endedBy(endWith(early, SIGTERM), SIGTERM));
    ::close(holder);
    EXPECT_EQ(keptBefore, keptRuns(largeState).size());

    const pid_t late = startPlayback();
    const int lateStatus = endWith(late, SIGTERM);
    EXPECT_TRUE(endedBy(lateStatus, SIGTERM)) << lateStatus;
    const std::vector<KeptRun> kept = keptRuns(largeState);
    ASSERT_EQ(keptBefore + 1, kept.size());
    EXPECT_EQ("PLAYCONFIG", kept.back().words.front());
    EXPECT_NE(0u, kept.back().changesTaken);
}

// The next run has the logical drives the interrupted playback made, no
// more, and none of the second controller's, which it had not reached: the
// run was stopped at its first request to a controller after the signal
// was sent, however late the thread taking the signal ran, so it made
// those its debug log and its play log show, and perhaps the next one,
// whose making it had not logged yet: the fourth at most. Replayed again,
// the same.
TEST_F(KeptRunsUnderSignals, AnInterruptedPlaybackIsReplayedAsFarAsItWentAndLogsWhatItDid)
{
    ASSERT_NO_FATAL_FAILURE(preparePlayback());
    HeldLogLock playLock(playLog);
    ASSERT_TRUE(playLock.held());
    const pid_t playing = startHeldPlayback(playLock, 3);
    // Signalled while it waits for its play log, it stops at its next
    // request to a controller once it has the log.
    ::kill(playing, SIGINT);
    playLock.letGo();
    int status = 0;
    ::waitpid(playing, &status, 0);
    EXPECT_TRUE(endedBy(status, SIGINT)) << status;
    const std::size_t logged = drivesLogged();
    ASSERT_GE(logged, 3u);
    const std::size_t played = occurrences(slurp(playLog), DriveMade);
    const std::size_t made = listedDrives(folder, head, "1");
    EXPECT_GE(made, logged);
    EXPECT_LE(made, logged + 1);
    EXPECT_GE(made, played);
    EXPECT_LE(made, played + 1) << slurp(playLog);
    EXPECT_LE(made, 4u);
    EXPECT_EQ(0u, listedDrives(folder, head, "2"));
    EXPECT_EQ(made, listedDrives(folder, head, "1"));
}

// A name set on either family's controller by a run that a signal ended
// after the controller took it is kept, with that change, and the next run
// has it; ended while it waited for the state, before anything was sent,
// the run is not kept.
TEST_F(KeptRunsUnderSignals, ANameIsKeptWhenTheSignalCameAfterTheControllerTookIt)
{
    ASSERT_FALSE(folder.path.empty());
    struct Case {
        const char* controller;
        const char* drive;
        bool afterTheChange;
    };
    const Case cases[] = {{"1", "0", false}, {"1", "0", true}, {"2", "1", false}, {"2", "1", true}};
    for (const Case& c : cases) {
        const std::string name = std::string("Signalled") + c.controller + (c.afterTheChange ? "After" : "Before");
        SCOPED_TRACE(name);
        const std::string state = folder.path + "/" + name + ".runs";
        const std::string logs = Sim::Machines::keptLogFolder(state);
        const std::vector<std::string> setName = {"--state=" + state, "mixed", "SETNAME", c.controller,
                                                  "LOGICALDRIVE",     c.drive, name};
        pid_t run = -1;
        if (c.afterTheChange) {
            // Held at its end, writing its output, once its event log says
            // the command succeeded.
            const FullPipe held;
            ASSERT_TRUE(held.full());
            ASSERT_EQ(0, ::mkdir(logs.c_str(), 0700));
            run = startSimulated(setName, -1, held.writer(), "", folder.path);
            EXPECT_TRUE(awaitInFile(logs, "QelmEvt.log", 0, "Status: success")) << slurp(logs + "/QelmEvt.log");
            EXPECT_TRUE(endedBy(endWith(run, SIGTERM), SIGTERM));
        } else {
            const int holder = ::open((folder.path + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(0, ::flock(holder, LOCK_EX));
            int said[2] = {-1, -1};
            ASSERT_EQ(0, ::pipe2(said, O_CLOEXEC));
            run = startSimulated(setName, -1, -1, "", folder.path, said[1]);
            ::close(said[1]);
            EXPECT_TRUE(readUntil(said[0], "waiting for another run on " + state));
            ::close(said[0]);
            EXPECT_TRUE(endedBy(endWith(run, SIGTERM), SIGTERM));
            ::close(holder);
        }
        const std::vector<KeptRun> kept = keptRuns(state);
        const Outcome listed = runSimulated(folder, {"--state=" + state, "mixed", "GETCONFIG", c.controller, "LD"});
        EXPECT_EQ(c.afterTheChange, contains(listed.out, name)) << listed.out;
        if (!c.afterTheChange) {
            EXPECT_TRUE(kept.empty()) << slurp(state);
            continue;
        }
        ASSERT_EQ(1u, kept.size()) << slurp(state);
        EXPECT_EQ(CommandLine(setName.begin() + 2, setName.end()), kept.front().words);
        EXPECT_NE(0u, kept.front().changesTaken);
    }
}

// A saved file edited while the playback that read it goes on: the run
// is kept with what it read, and the next runs replay that, not the
// edited text.
TEST_F(KeptRunsUnderSignals, AFileEditedWhileTheRunGoesOnIsKeptAsItWasRead)
{
    ASSERT_NO_FATAL_FAILURE(preparePlayback());
    const std::string saved = slurp(xml);
    const pid_t playing = startPlayback();
    // Rewritten in place, as an editor that keeps the file does.
    std::ofstream(xml, std::ios::trunc) << "<not a configuration>\n";
    const int status = output->drainUntilEnded(playing);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<KeptRun> kept = keptRuns(largeState);
    ASSERT_EQ(keptBefore + 1, kept.size());
    EXPECT_EQ(0u, kept.back().changesTaken);
    for (const char* controller : {"1", "2"})
        EXPECT_EQ(listedDrives(folder, {"large-32"}, controller), listedDrives(folder, head, controller))
            << controller;
    std::size_t copies = 0;
    for (const auto& group : std::filesystem::directory_iterator(Sim::Machines::keptFilesFolder(largeState)))
        for (const auto& file : std::filesystem::directory_iterator(group.path())) {
            EXPECT_EQ(saved, slurp(file.path().string())) << file.path();
            ++copies;
        }
    EXPECT_EQ(1u, copies);
}

// A keep that fails when the signal comes is said, and the run still ends
// by the signal.
TEST_F(KeptRunsUnderSignals, AKeepThatFailsIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(preparePlayback());
    const std::string said = folder.path + "/said";
    const int errors = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t playing = startPlayback(errors);
    ::close(errors);
    // The runs file is a folder by the time the run would add its line.
    ASSERT_EQ(0, ::rename(largeState.c_str(), (largeState + ".before").c_str()));
    ASSERT_EQ(0, ::mkdir(largeState.c_str(), 0700));
    EXPECT_TRUE(endedBy(endWith(playing, SIGTERM), SIGTERM));
    EXPECT_TRUE(contains(slurp(said), "veldran-sim: cannot keep the state in " + largeState + ": Is a directory"))
        << slurp(said);
}

// A run started while another holds the state waits for it, then replays
// what the first kept: both changes are there, in the order they were made.
TEST_F(KeptRunsUnderSignals, ASecondRunOnTheSameStateWaitsAndKeepsBothChanges)
{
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

    EXPECT_EQ((std::vector<KeptRun>{{{"SETNAME", "1", "LOGICALDRIVE", "0", "FirstName"}, 0},
                                    {{"SETNAME", "1", "LOGICALDRIVE", "2", "SecondName"}, 0}}),
              keptRuns(state));
    const Outcome listed = runSimulated(folder, {"--state=" + state, "mixed", "GETCONFIG", "1", "LD"});
    EXPECT_TRUE(contains(listed.out, "FirstName")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "SecondName")) << listed.out;
}

// Lines the program answers with its menu or a command's help, whatever
// else they carry, change nothing and are not kept; a password on such a
// line never reaches the runs file.
TEST_F(KeptRunsUnderSignals, HelpUnknownWordsAndTyposAreNotKept)
{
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
}

// Started with standard input closed, a run keeps its own files (its lock,
// the state's lock, what takes its signals) out of the standard streams'
// places, and replays its kept state all the same.
TEST_F(KeptRunsUnderSignals, AClosedStandardStreamIsNotTakenForTheSimulatorsOwnFiles)
{
    ASSERT_FALSE(folder.path.empty());
    const std::string state = folder.path + "/mixed.runs";
    ASSERT_EQ(0, runSimulated(folder, {"--state=" + state, "mixed", "SETNAME", "1", "LOGICALDRIVE", "0", "Kept0"})
                     .exitCode);

    // Held while it writes its listing, which no one reads (on a state of
    // its own, which it does not replay first).
    const FullPipe listing;
    ASSERT_TRUE(listing.full());
    int said[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(said, O_CLOEXEC));
    const pid_t held = startSimulated({"--state=" + folder.path + "/held.runs", "mixed", "GETCONFIG", "1", "LD"}, ClosedStream,
                                      listing.writer(), folder.path, folder.path, said[1]);
    ::close(said[1]);
    EXPECT_TRUE(readUntil(said[0], "simulated machine \"mixed\""));
    for (int stream = 0; stream < 3; ++stream) {
        char target[4096] = {};
        const std::string link = "/proc/" + std::to_string(held) + "/fd/" + std::to_string(stream);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string named(target, length > 0 ? static_cast<std::size_t>(length) : 0);
        EXPECT_FALSE(contains(named, ".run") || contains(named, ".lock") || contains(named, "anon_inode:"))
            << stream << " is " << named;
    }
    EXPECT_TRUE(endedBy(endWith(held, SIGTERM), SIGTERM));
    ::close(said[0]);

    const std::string shown = folder.path + "/shown";
    const int output = ::open(shown.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t listed = startSimulated({"--state=" + state, "mixed", "GETCONFIG", "1", "LD"}, ClosedStream, output,
                                        "", folder.path);
    ::close(output);
    int status = 0;
    ASSERT_EQ(listed, ::waitpid(listed, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(contains(slurp(shown), "Kept0")) << slurp(shown);
}

} // namespace
