// The event and error logs under the kernel root: the entry counter, the
// roll-over at 2500 entries, the backup name, user-named files and the
// error-log record of a status record.
#include "tests/frontend/FrontendWorld.h"

#include "frontend/messages/ResultMessages.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"
#include "simulator/kernel/AnswerAlteringKernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/support/AccessLists.h"
#include "tests/support/ChildRun.h"
#include "tests/support/FolderExchange.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/HeldLock.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/ProtectedSymlinks.h"
#include "tests/support/RewindingTape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

using namespace FrontendTest;

namespace {

// Another user, with a group of his own: nobody.
constexpr uid_t Nobody = 65534;

// The folders from the kernel root `root` down to `folder` (a path under
// it) opened to others, as a machine's own are, so that another user's
// process reaches the files there.
void openToOthers(const std::string& root, const std::string& folder)
{
    ::chmod(root.c_str(), 0755);
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/')
            ::chmod((root + folder.substr(0, at)).c_str(), 0755);
    }
}

// The names in `folder` (a real path), sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* entries = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(entries))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(entries);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Logs : public testing::Test {
protected:
    void SetUp() override { world.startLogs(); }
    std::vector<std::string> eventLog() { return world.eventLog(); }
    std::vector<std::string> errorLog()
    {
        return world.kernel().exists("/var/log/QelmErr.log") ? linesOf(world.file("/var/log/QelmErr.log"))
                                                             : std::vector<std::string>{};
    }
    World world;
};

} // namespace

TEST_F(Logs, CounterCountsEntriesAfterTheFirst)
{
    qelmprintf(QELM_EVENTLOG, "one");
    EXPECT_EQ(eventLog().front(), "0");
    qelmprintf(QELM_EVENTLOG, "two");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[1].substr(26), "one");
    EXPECT_EQ(log[2].substr(26), "two");
    EXPECT_EQ(log[1].substr(24, 2), "  ");
}

TEST_F(Logs, ACounterGainingADigitKeepsTheFirstEntry)
{
    world.kernel().addFile("/var/log/QelmEvt.log", "9\nSat Dec 19 12:00:00 2026  first entry\n");
    qelmprintf(QELM_EVENTLOG, "next");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "10");
    EXPECT_EQ(log[1], "Sat Dec 19 12:00:00 2026  first entry");
}

TEST_F(Logs, RollsOverAt2500IntoTheBackup)
{
    world.kernel().addFile("/var/log/QelmEvt.bak", "old backup\n");
    world.kernel().addFile("/var/log/QelmEvt.log", "2500\nfull log\n");
    qelmprintf(QELM_EVENTLOG, "fresh");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "2500\nfull log\n");
    std::vector<std::string> log = eventLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "0");
    EXPECT_EQ(log[1].substr(26), "fresh");
}

// A roll-over the disk cannot take moves nothing: the full log and the
// old backup stay as they were, and the run says so once.
TEST_F(Logs, ARollOverTheDiskCannotTakeMovesNothing)
{
    world.kernel().addFile("/var/log/QelmEvt.bak", "old backup\n");
    world.kernel().addFile("/var/log/QelmEvt.log", "2500\nfull log\n");
    TestSupport::FullDiskKernel full(world.kernel(), Platform::path("/var/log/QelmEvt.log"), 0);
    testing::internal::CaptureStderr();
    {
        Sim::KernelOverride onFullDisk(full);
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "fresh"), 2);
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "again"), 2);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(world.file("/var/log/QelmEvt.log"), "2500\nfull log\n");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "old backup\n");
    const std::string said = "The log file " + Platform::path("/var/log/QelmEvt.log") +
                             " could not be written: No space left on device; it is left as it was.\n";
    EXPECT_EQ(err, said);
}

// A log named through a symbolic link is kept where the link leads, and
// the link stays.
TEST_F(Logs, ALogNamedThroughALinkIsKeptWhereItLeads)
{
    world.kernel().addFile("/data/events.log", "0\nSat Dec 19 12:00:00 2026  first entry\n");
    world.kernel().addDirectory("/home");
    const std::string link = world.kernel().root() + "/home/events.log";
    ASSERT_EQ(::symlink("../data/events.log", link.c_str()), 0);
    useUserEventLog = true;
    userEventLog = link;
    EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "next"), 1);
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const std::vector<std::string> log = linesOf(world.file("/data/events.log"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[2].substr(26), "next");
    // The lock beside the link; nothing made beside the file it leads to.
    EXPECT_EQ(namesIn(Platform::path("/data")), std::vector<std::string>{"events.log"});
    EXPECT_TRUE(world.kernel().exists("/home/events.log.lock"));
}

// A link at a log's name, planted by a user who may write in the log's
// folder, to a file of the administrator's in a folder of his alone: the
// file behind keeps its text, owner and mode, and nothing is made beside
// it. A full log's roll-over moves the link itself to the backup's name
// and starts the log afresh under its own; a file that is no log is
// refused.
TEST_F(Logs, ALinkAtALogsNameLeavesTheFileBehindAndItsFolderAlone)
{
    const bool root = ::geteuid() == 0;
    const std::string accounts = "root:x:0:0:root:/root:/bin/sh\n";
    struct Case {
        const char* what;
        const char* log;    // the link, in the sim's tree
        const char* behind; // the administrator's file it leads to
        std::string text;
        bool userNamed;
        bool rolled; // else refused
    } cases[] = {
        {"the default event log to the accounts", "/var/log/QelmEvt.log", "/closed1/passwd", accounts, false, true},
        {"his log to a full counter", "/home/his/b.log", "/closed2/big.pid", "3012\n", true, true},
        {"his log to the accounts", "/home/his/passwd.log", "/closed3/passwd", accounts, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.startLogs();
        const std::string kernelFolder = std::string(c.behind).substr(0, std::string(c.behind).rfind('/'));
        world.kernel().addFile(c.behind, c.text);
        world.kernel().addDirectory("/home/his");
        const std::string behind = Platform::path(c.behind);
        const std::string link = Platform::path(c.log);
        ASSERT_EQ(::chmod(Platform::path(kernelFolder).c_str(), 0700), 0);
        ASSERT_EQ(::chmod(behind.c_str(), 0644), 0);
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(behind.c_str(), link.c_str()), 0);
        if (root) {
            ASSERT_EQ(::chown(Platform::path("/home/his").c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
        }
        struct stat was {};
        ASSERT_EQ(::stat(behind.c_str(), &was), 0);
        std::vector<std::string> words = {"veldran", "GETVERSION"};
        if (c.userNamed) {
            words.push_back("eventlog");
            words.push_back(link);
        }
        const RunResult run = world.run(words);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(world.file(c.behind), c.text);
        struct stat now {};
        ASSERT_EQ(::stat(behind.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, was.st_ino);
        EXPECT_EQ(now.st_uid, was.st_uid);
        EXPECT_EQ(now.st_mode, was.st_mode);
        EXPECT_EQ(namesIn(Platform::path(kernelFolder)),
                  std::vector<std::string>{std::string(c.behind).substr(kernelFolder.size() + 1)});
        const std::string backup = backupLogPath(link);
        struct stat info {};
        if (c.rolled) {
            EXPECT_EQ(run.err, "");
            ASSERT_EQ(::lstat(backup.c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link itself is the backup";
            ASSERT_EQ(::lstat(link.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            const std::vector<std::string> lines = linesOf(world.file(c.log));
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "1");
        } else {
            EXPECT_EQ(run.err, "The file " + link + " is not a log of this program; it is left unchanged.\n");
            ASSERT_EQ(::lstat(link.c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode));
            EXPECT_NE(::lstat(backup.c_str(), &info), 0);
        }
    }
}

// Another user's log in the administrator's folder, named after eventlog:
// the run's two entries are added and the log stays his (owner, group and
// mode), so that he can still append to it.
// Another user's log keeps its owner, group and mode when an entry is
// added, and when it rolls over its backup has them too (as the log moved
// to the backup's name would), whoever owned the old backup.
TEST_F(Logs, AnotherUsersLogKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made by the administrator only";
    for (const long counter : {0L, LogRollOverCount}) {
        SCOPED_TRACE(counter);
        const std::string before = std::to_string(counter) + "\nSat Dec 19 12:00:00 2026  his entry\n";
        world.kernel().addFile("/data/events.log", before);
        world.kernel().addFile("/data/events.bak", "root's old backup\n");
        const std::string log = world.kernel().root() + "/data/events.log";
        const std::string backup = world.kernel().root() + "/data/events.bak";
        ASSERT_EQ(::chown(log.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0640), 0);
        ASSERT_EQ(::chmod(backup.c_str(), 0644), 0);
        ASSERT_EQ(::chmod((world.kernel().root() + "/data").c_str(), 0755), 0);
        world.run({"veldran", "GETVERSION", "eventlog", log});
        for (const std::string& file : {log, counter == 0 ? log : backup}) {
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, 65534u) << file;
            EXPECT_EQ(info.st_gid, 65534u) << file;
            EXPECT_EQ(info.st_mode & 07777, 0640u) << file;
        }
        const std::vector<std::string> lines = linesOf(world.file("/data/events.log"));
        if (counter == 0) {
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[0], "2");
            EXPECT_EQ(lines[1], "Sat Dec 19 12:00:00 2026  his entry");
            EXPECT_EQ(lines[3].substr(26, 8), "Status: ");
        } else {
            EXPECT_EQ(world.file("/data/events.bak"), before);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "1");
        }
    }
}

// A log whose access list denies one member of its group (nobody, in the
// log's group 65534) keeps that list when an entry replaces it and when it
// rolls over, on the new log and on its backup: its group bits, the list's
// mask, never let that member in.
TEST_F(Logs, ALogsAccessListIsKeptWhenReplacedAndRolledOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another group is made by the administrator only";
    const std::string list = TestSupport::listDenyingNobody();
    for (const long counter : {0L, LogRollOverCount}) {
        SCOPED_TRACE(counter);
        world.startLogs();
        world.kernel().addFile("/var/log/QelmEvt.log", std::to_string(counter) + "\nSat Dec 19 12:00:00 2026  x\n");
        const std::string log = Platform::path("/var/log/QelmEvt.log");
        ASSERT_EQ(::chown(log.c_str(), 0, 65534), 0);
        if (!TestSupport::setAccessList(log, list))
            GTEST_SKIP() << "the file system here keeps no access lists: " << std::strerror(errno);
        ASSERT_EQ(TestSupport::accessListOf(log), list);
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 1);
        const std::string backup = Platform::path("/var/log/QelmEvt.bak");
        for (const std::string& file : {log, counter == 0 ? log : backup}) {
            EXPECT_EQ(TestSupport::accessListOf(file), list) << file;
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_gid, 65534u) << file;
            EXPECT_EQ(info.st_mode & 0777, 0640u) << file;
        }
        EXPECT_EQ(eventLog().size(), counter == 0 ? 3u : 2u);
    }
}

// At every step a writer takes on an unfinished file of its own (a change
// of its owner, access list or mode, a write), a process of nobody's tries
// to open that file for reading: `opened` counts the times it could.
class UnfinishedFileProbe : public Sim::AnswerAlteringKernel {
public:
    UnfinishedFileProbe() : Sim::AnswerAlteringKernel([](unsigned long, const std::vector<Sim::AnswerSpan>&) {}) {}
    int changeOwner(int fd, uid_t owner, gid_t group) override
    {
        const int done = Sim::AnswerAlteringKernel::changeOwner(fd, owner, group);
        probe(fd);
        return done;
    }
    int changeMode(int fd, mode_t mode) override
    {
        const int done = Sim::AnswerAlteringKernel::changeMode(fd, mode);
        probe(fd);
        return done;
    }
    int setFileAttribute(int fd, const std::string& name, const std::string& value) override
    {
        const int done = Sim::AnswerAlteringKernel::setFileAttribute(fd, name, value);
        probe(fd);
        return done;
    }
    int removeFileAttribute(int fd, const std::string& name) override
    {
        const int done = Sim::AnswerAlteringKernel::removeFileAttribute(fd, name);
        probe(fd);
        return done;
    }
    ssize_t write(int fd, const void* buffer, size_t length) override
    {
        probe(fd);
        return Sim::AnswerAlteringKernel::write(fd, buffer, length);
    }
    int probes = 0;
    int opened = 0;

private:
    void probe(int fd)
    {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t got = ::readlink(link.c_str(), path, sizeof path - 1);
        if (got <= 0 || std::string(path, static_cast<size_t>(got)).find(".new-") == std::string::npos)
            return;
        ++probes;
        const pid_t reader = ::fork();
        if (reader == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(2);
            ::_exit(::open(path, O_RDONLY | O_CLOEXEC) >= 0 ? 0 : 1);
        }
        int status = 0;
        if (reader > 0 && ::waitpid(reader, &status, 0) == reader && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++opened;
    }
};

// A log whose access list denies nobody, a member of its group, rewritten
// and rolled over: at no step of the new log (its backup is the old log
// moved), from its making to its move, can nobody open the unfinished
// file, as the old log's list kept him out of the old one (the list is on
// it before its mode opens it to the group).
TEST_F(Logs, NobodyTheAccessListKeepsOutCannotOpenAnUnfinishedLog)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process is started by the administrator only";
    const std::string list = TestSupport::listDenyingNobody();
    for (const long counter : {0L, LogRollOverCount}) {
        SCOPED_TRACE(counter);
        world.startLogs();
        world.kernel().addFile("/var/log/QelmEvt.log", std::to_string(counter) + "\nSat Dec 19 12:00:00 2026  x\n");
        const std::string log = Platform::path("/var/log/QelmEvt.log");
        openToOthers(world.kernel().root(), "/var/log");
        ASSERT_EQ(::chown(log.c_str(), 0, Nobody), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0640), 0);
        if (!TestSupport::setAccessList(log, list))
            GTEST_SKIP() << "the file system here keeps no access lists: " << std::strerror(errno);
        UnfinishedFileProbe probe;
        {
            Sim::KernelOverride probed(probe);
            EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 1);
        }
        EXPECT_GE(probe.probes, 3);
        EXPECT_EQ(probe.opened, 0);
        EXPECT_EQ(TestSupport::accessListOf(log), list);
    }
}

// A user who may only read the default event log (nobody; the log 0644
// in a folder only the administrator writes in) locks it and keeps it: the
// runs lock a file of their own beside it, which he cannot open, so the
// entries go in at once and nothing is said.
TEST_F(Logs, AReaderHoldingTheEventLogLockedNeitherDelaysNorKeepsOutAnEntry)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process is started by the administrator only";
    const std::string before = "0\nSat Dec 19 12:00:00 2026  x\n";
    world.kernel().addFile("/var/log/QelmEvt.log", before);
    const std::string log = Platform::path("/var/log/QelmEvt.log");
    ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
    openToOthers(world.kernel().root(), "/var/log");
    TestSupport::HeldLock held(log, Nobody);
    ASSERT_TRUE(held.holds());
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = world.run({"veldran", "GETVERSION"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_LT(took, std::chrono::seconds(5)) << "a reader's lock is not waited for";
    const std::vector<std::string> lines = eventLog();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2");
    EXPECT_EQ(lines[1], "Sat Dec 19 12:00:00 2026  x");
    // The runs' own lock is the administrator's alone.
    const std::string lock = log + ".lock";
    struct stat info {};
    ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(TestSupport::HeldLock(lock, Nobody).holds());
}

// Where another user can still hold the runs' lock (his log in his own
// folder, whose lock file is his as the log is), a run waits for it one
// bounded time for all its entries, then writes them unlocked, as a
// program that takes no lock would, and does its command.
TEST_F(Logs, ALogAnotherProcessHoldsLockedIsWrittenAfterOneBound)
{
    const bool root = ::geteuid() == 0;
    const std::string before = "0\nSat Dec 19 12:00:00 2026  x\n";
    world.kernel().addFile("/home/nobody/veldran.log", before);
    const std::string log = Platform::path("/home/nobody/veldran.log");
    if (root) {
        openToOthers(world.kernel().root(), "/home/nobody");
        ASSERT_EQ(::chown(Platform::path("/home/nobody").c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(log.c_str(), Nobody, Nobody), 0);
    }
    // His lock file, made by a run before.
    EXPECT_EQ(world.run({"veldran", "GETVERSION", "eventlog", log}).exitCode, 0);
    TestSupport::HeldLock held(log + ".lock", root ? Nobody : ::geteuid());
    ASSERT_TRUE(held.holds());
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = world.run({"veldran", "GETVERSION", "eventlog", log});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Command completed successfully."), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_LT(took, std::chrono::seconds(15)) << "one bound for both entries";
    const std::vector<std::string> lines = linesOf(world.file("/home/nobody/veldran.log"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "4");
}

// The owner of a log's folder hands the log on, again and again, to a new
// file he holds locked before he lets the old one go (the lock file's name
// taken by a folder, so the log itself is locked): the run waits one
// bound in all, however often the name is handed on, and does its command.
TEST_F(Logs, AHandOverRelayHoldsARunNoLongerThanOneBound)
{
    world.kernel().addFile("/home/relay/v.log", "0\nSat Dec 19 12:00:00 2026  x\n");
    world.kernel().addDirectory("/home/relay/v.log.lock");
    const std::string log = Platform::path("/home/relay/v.log");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t relay = ::fork();
    if (relay == 0) {
        ::close(ready[0]);
        int held = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        if (held < 0 || ::flock(held, LOCK_EX) != 0 || ::write(ready[1], "y", 1) != 1)
            ::_exit(1);
        const std::string next = log + ".next";
        for (int handOvers = 0; handOvers < 200; ++handOvers) {
            ::usleep(200000);
            const int fd = ::open(next.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, "0\n", 2) != 2 || ::flock(fd, LOCK_EX) != 0 ||
                ::rename(next.c_str(), log.c_str()) != 0)
                ::_exit(1);
            ::close(held);
            held = fd;
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = world.run({"veldran", "GETVERSION", "eventlog", log});
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(relay, SIGKILL);
    ::waitpid(relay, nullptr, 0);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Command completed successfully."), std::string::npos) << run.out;
    EXPECT_LT(took, std::chrono::seconds(15)) << "the bound is the run's, not each hand-over's";
}

// Another user puts something at a full log's backup name in a sticky
// folder everyone may write in. The roll-over's rename replaces what a
// rename replaces there (a pipe, a socket) without opening it; a folder
// it cannot replace, and the log then keeps its entries and takes the
// run's too, while the backup is named once, also once the log has grown
// past the largest a roll-over leaves; the log rolls over in the first
// run after the folder is gone.
TEST_F(Logs, TheRollOverReplacesWhatARenameCanAtTheBackupsName)
{
    // Entries of 390 characters, as many as the counter says, past the
    // size a log has at the roll-over count.
    constexpr long LargeCount = LogRollOverCount + 100;
    std::string large = std::to_string(LargeCount) + "\n";
    for (long e = 0; e <= LargeCount; ++e)
        large += "Sat Dec 19 12:00:00 2026  old " + std::string(359, 'o') + "\n";
    ASSERT_GT(large.size(), LogSizeLimit);
    enum class Node { Pipe, Socket, Folder };
    const struct {
        Node node;
        std::string full;
        long counter; // of the full log
        size_t entries;
    } rows[] = {
        {Node::Pipe, std::to_string(LogRollOverCount) + "\nSat Dec 19 12:00:00 2026  old\n", LogRollOverCount, 1},
        {Node::Socket, std::to_string(LogRollOverCount) + "\nSat Dec 19 12:00:00 2026  old\n", LogRollOverCount, 1},
        {Node::Folder, std::to_string(LogRollOverCount) + "\nSat Dec 19 12:00:00 2026  old\n", LogRollOverCount, 1},
        {Node::Folder, large, LargeCount, static_cast<size_t>(LargeCount) + 1},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(row);
        const Node node = r.node;
        const std::string& full = r.full;
        const std::string folder = "/shared" + std::to_string(row++);
        world.kernel().addFile(folder + "/v.log", full);
        ASSERT_EQ(::chmod(Platform::path(folder).c_str(), 01777), 0);
        const std::string log = Platform::path(folder + "/v.log");
        const std::string backup = Platform::path(folder + "/v.bak");
        if (node == Node::Pipe) {
            ASSERT_EQ(::mkfifo(backup.c_str(), 0666), 0);
        } else if (node == Node::Socket) {
            // Bound by its name in the folder, whatever the folder's path's
            // length, in a child that changes its folder for it.
            const TestSupport::ChildEnd bound = TestSupport::runInChild([&](int) {
                const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::strcpy(address.sun_path, "v.bak");
                return listener >= 0 && ::chdir(Platform::path(folder).c_str()) == 0 &&
                               ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                           ? 0
                           : 1;
            });
            ASSERT_TRUE(bound.exited && bound.exitCode == 0);
        } else {
            ASSERT_EQ(::mkdir(backup.c_str(), 0777), 0);
        }
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(backup.c_str(), Nobody, Nobody), 0);
        }
        const RunResult run = world.run({"veldran", "GETVERSION", "eventlog", log});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<std::string> lines = linesOf(world.file(folder + "/v.log"));
        struct stat info {};
        ASSERT_EQ(::lstat(backup.c_str(), &info), 0);
        if (node != Node::Folder) {
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(world.file(folder + "/v.bak"), full);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "1");
        } else {
            EXPECT_EQ(run.err, "The log file " + backup +
                                   " could not be written: it is a folder, not a regular file; it is left as it "
                                   "was.\n");
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            ASSERT_EQ(lines.size(), 1 + r.entries + 2);
            EXPECT_EQ(lines[0], std::to_string(r.counter + 2));
            EXPECT_EQ(lines[1], linesOf(full)[1]);
            EXPECT_EQ(lines.back().substr(26, 7), "Status:");
            // Once the folder is gone, the next run's first entry rolls
            // the log over.
            const std::string before = world.file(folder + "/v.log");
            ASSERT_EQ(::rmdir(backup.c_str()), 0);
            const RunResult after = world.run({"veldran", "GETVERSION", "eventlog", log});
            EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
            EXPECT_EQ(after.err, "");
            EXPECT_TRUE(world.file(folder + "/v.bak") == before);
            const std::vector<std::string> fresh = linesOf(world.file(folder + "/v.log"));
            ASSERT_EQ(fresh.size(), 3u);
            EXPECT_EQ(fresh[0], "1");
        }
        EXPECT_EQ(TestSupport::leftBeside(log), std::vector<std::string>{});
    }
}

// The administrator's log in a sticky folder everyone may write in, where
// a user who may only read the log has made the lock file's name his own
// file and holds a lock on it, and on the log too where so asked: his
// lock file is not the runs', and the log itself is waited for one bound
// at most; the run's entries go in and nothing is said.
TEST_F(Logs, ALockFileOfAnotherOwnerIsNotTakenAndKeepsNoEntryOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file and process are made by the administrator only";
    for (const bool logHeld : {false, true}) {
        SCOPED_TRACE(logHeld ? "his lock on the log too" : "his lock file alone");
        const std::string folder = logHeld ? "/shared/both" : "/shared/own";
        world.kernel().addFile(folder + "/v.log", "0\nSat Dec 19 12:00:00 2026  x\n");
        world.kernel().addFile(folder + "/v.log.lock", "");
        openToOthers(world.kernel().root(), folder);
        ASSERT_EQ(::chmod(Platform::path(folder).c_str(), 01777), 0);
        const std::string log = Platform::path(folder + "/v.log");
        const std::string lock = log + ".lock";
        ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
        ASSERT_EQ(::chown(lock.c_str(), Nobody, Nobody), 0);
        TestSupport::HeldLock onLock(lock, Nobody);
        ASSERT_TRUE(onLock.holds());
        std::unique_ptr<TestSupport::HeldLock> onLog;
        if (logHeld) {
            onLog = std::make_unique<TestSupport::HeldLock>(log, Nobody);
            ASSERT_TRUE(onLog->holds());
        }
        const auto start = std::chrono::steady_clock::now();
        const RunResult run = world.run({"veldran", "GETVERSION", "eventlog", log});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_LT(took, std::chrono::seconds(logHeld ? 15 : 5));
        const std::vector<std::string> lines = linesOf(world.file(folder + "/v.log"));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "2");
        struct stat info {};
        ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, Nobody) << "his file is left as it was";
    }
}

// A roll-over in another user's folder (nobody's), where he has put a link
// at the backup's name to a file of the administrator's in a folder of the
// administrator's alone: the backup takes the name in his folder in place
// of the link, and the administrator's file keeps its text, owner and mode.
TEST_F(Logs, ALinkAtTheBackupsNameIsReplacedNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folder is made by the administrator only";
    const std::string before = std::to_string(LogRollOverCount) + "\nSat Dec 19 12:00:00 2026  his text\n";
    world.kernel().addFile("/rootonly/keys", "the administrator's keys\n");
    world.kernel().addFile("/home/nobody/veldran.log", before);
    const std::string keys = Platform::path("/rootonly/keys");
    const std::string log = Platform::path("/home/nobody/veldran.log");
    const std::string backup = Platform::path("/home/nobody/veldran.bak");
    ASSERT_EQ(::chmod(Platform::path("/rootonly").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(keys.c_str(), 0600), 0);
    ASSERT_EQ(::chown(Platform::path("/home/nobody").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chown(log.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(keys.c_str(), backup.c_str()), 0);
    ASSERT_EQ(::lchown(backup.c_str(), Nobody, Nobody), 0);
    const RunResult run = world.run({"veldran", "GETVERSION", "eventlog", log});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(world.file("/rootonly/keys"), "the administrator's keys\n");
    struct stat info {};
    ASSERT_EQ(::lstat(keys.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat(backup.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced";
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(world.file("/home/nobody/veldran.bak"), before);
    const std::vector<std::string> lines = linesOf(world.file("/home/nobody/veldran.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1");
}

TEST_F(Logs, ADefaultLogWithoutACounterStartsAfresh)
{
    world.kernel().addFile("/var/log/QelmEvt.log", "garbage\n");
    qelmprintf(QELM_EVENTLOG, "entry");
    EXPECT_EQ(world.file("/var/log/QelmEvt.bak"), "garbage\n");
    EXPECT_EQ(eventLog().size(), 2u);
}

TEST_F(Logs, AUserNamedFileThatIsNoLogIsLeftAlone)
{
    world.kernel().addFile("/home/notes.txt", "my notes\n");
    useUserEventLog = true;
    userEventLog = world.kernel().root() + "/home/notes.txt";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = qelmprintf(QELM_STDOUT_EVENTLOG, "entry");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(world.file("/home/notes.txt"), "my notes\n");
    EXPECT_FALSE(world.kernel().exists("/home/notes.bak"));
    EXPECT_NE(out.find("Could not open log file: "), std::string::npos);
    EXPECT_NE(out.find("entry\n"), std::string::npos);
    EXPECT_NE(err.find("is not a log of this program"), std::string::npos);

    // A whole run names it once, as the log's other refusals are said,
    // for all its entries.
    const RunResult run = world.run({"veldran", "NOSUCHWORD", "eventlog", userEventLog});
    EXPECT_EQ(run.err, "The file " + userEventLog + " is not a log of this program; it is left unchanged.\n");
    EXPECT_EQ(world.file("/home/notes.txt"), "my notes\n");
}

// A file far larger than any log (a counter, a byte and 3 GB of holes) is
// no log of the program's, whoever named it: an entry in a process that
// may take 256 MB more memory is refused unread, said as such, and the
// file is left as it was, no backup made.
TEST_F(Logs, AFileLargerThanAnyLogIsRefusedUnread)
{
    constexpr off_t Huge = off_t(3) << 30;
    for (const bool userNamed : {false, true}) {
        SCOPED_TRACE(userNamed ? "user-named" : "default");
        const std::string kernelPath = userNamed ? "/home/huge.log" : "/var/log/QelmEvt.log";
        world.kernel().addFile(kernelPath, "0\nx");
        const std::string path = Platform::path(kernelPath);
        ASSERT_EQ(::truncate(path.c_str(), Huge), 0);
        useUserEventLog = userNamed;
        userEventLog = path;
        const TestSupport::ChildEnd end = TestSupport::runInChild([](int sayTo) {
            if (!TestSupport::limitAddressSpace(rlim_t(256) << 20) || ::dup2(sayTo, 2) < 0)
                return 3;
            const int result = qelmprintf(QELM_EVENTLOG, "entry");
            std::fflush(stderr);
            return result;
        });
        ASSERT_TRUE(end.started);
        ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
        EXPECT_EQ(end.exitCode, 2);
        const std::string& err = end.said;
        EXPECT_EQ(err, "The file " + path + " is not a log of this program; it is left unchanged.\n");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, Huge);
        std::ifstream log(path, std::ios::binary);
        char head[4] = {};
        log.read(head, sizeof head);
        EXPECT_EQ(std::string(head, sizeof head), std::string("0\nx\0", 4));
        EXPECT_FALSE(world.kernel().exists(userNamed ? "/home/huge.bak" : "/var/log/QelmEvt.bak"));
        EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{});
    }
}

// The largest log the program writes is still one (rolled over at its
// count); a byte more and it is refused, left as it was.
TEST_F(Logs, ALogOneByteLargerThanTheProgramWritesIsRefused)
{
    for (const size_t size : {LogSizeLimit, LogSizeLimit + 1}) {
        SCOPED_TRACE(size);
        world.startLogs();
        const std::string full = "2500\n" + std::string(size - 5, 'x');
        world.kernel().addFile("/var/log/QelmEvt.log", full);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = qelmprintf(QELM_EVENTLOG, "fresh");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (size == LogSizeLimit) {
            EXPECT_EQ(result, 1) << out << err;
            EXPECT_TRUE(world.file("/var/log/QelmEvt.bak") == full);
            EXPECT_EQ(eventLog().size(), 2u);
        } else {
            EXPECT_EQ(result, 2);
            EXPECT_TRUE(world.file("/var/log/QelmEvt.log") == full);
            EXPECT_NE(err.find("is not a log of this program; it is left unchanged."), std::string::npos) << err;
            EXPECT_NE(out.find("Could not open log file: "), std::string::npos) << out;
        }
    }
}

// A user-named log that is no regular file (a pipe, a folder, a tape's
// rewinding node) is refused before it is opened: the pipe is neither
// waited on nor read, the tape not opened (its close would rewind it),
// and none is replaced by a file.
TEST_F(Logs, ALogThatIsNoRegularFileIsLeftAlone)
{
    world.kernel().addDirectory("/home/events");
    const std::string pipe = world.kernel().root() + "/home/events.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int queued = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(queued, 0);
    ASSERT_EQ(::write(queued, "queued", 6), 6);
    auto tape = std::make_shared<TestSupport::RewindingTape>();
    world.kernel().addNode("/dev/st0", tape);
    for (const std::string& named : {pipe, world.kernel().root() + "/home/events", Platform::path("/dev/st0")}) {
        SCOPED_TRACE(named);
        useUserEventLog = true;
        userEventLog = named;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open log file: " + named + "\n");
        // The reason only where a plain open would have written it: a
        // folder no open writes.
        const bool folder = named == world.kernel().root() + "/home/events";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  folder ? std::string()
                         : "The log file " + named +
                               " could not be opened: it is no regular file (a device, a pipe or a socket).\n");
        struct stat info {};
        ASSERT_EQ(::lstat(named.c_str(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode) && named != Platform::path("/dev/st0"));
    }
    EXPECT_EQ(tape->opens(), 0);
    EXPECT_EQ(tape->rewinds(), 0);
    char back[8] = {};
    EXPECT_EQ(::read(queued, back, sizeof back), 6) << "the pipe was not read";
    ::close(queued);
}

// A log named by a link to nothing (here another user's, in a sticky
// world-writable folder, pointing into a folder only the administrator
// may write) is refused with its reason whether or not the kernel protects
// such links: nothing is made where it points, the link stays.
TEST_F(Logs, ALinkToNothingIsRefusedAndMakesNothing)
{
    world.kernel().addDirectory("/shared");
    world.kernel().addDirectory("/closed");
    ASSERT_EQ(::chmod(Platform::path("/shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(Platform::path("/closed").c_str(), 0700), 0);
    const std::string link = Platform::path("/shared/ev.log");
    ASSERT_EQ(::symlink(Platform::path("/closed/made").c_str(), link.c_str()), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
    }
    useUserEventLog = true;
    userEventLog = link;
    useUserErrorLog = true;
    userErrorLog = link;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qelmprintf(QELM_ALL, "entry"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Could not open log file: " + link + "\nentry\n");
    // With the kernel's protection on it refuses the link itself, as it
    // refuses any open: nothing is added to the complaint. Else the
    // reason once, with the event log; the error log's complaint after.
    const std::string reason = TestSupport::symlinksProtected() && ::geteuid() == 0
                                   ? std::string()
                                   : "The log file " + link +
                                         " could not be opened: it is a symbolic link to a file that does not exist.\n";
    EXPECT_EQ(err, reason + "Could not open log file: " + link + "\nentry\n");
    EXPECT_FALSE(world.kernel().exists("/closed/made"));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// Another user's link in a sticky world-writable folder to a log of the
// administrator's is the kernel's to refuse, where its protection of such
// links is on: the log is not appended to.
TEST_F(Logs, AnotherUsersLinkInAStickyFolderIsRefusedByTheKernel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's link is made by the administrator only";
    if (!TestSupport::symlinksProtected())
        GTEST_SKIP() << "the kernel here follows links in sticky folders for anyone (fs.protected_symlinks is 0)";
    world.kernel().addDirectory("/shared");
    ASSERT_EQ(::chmod(Platform::path("/shared").c_str(), 01777), 0);
    world.kernel().addFile("/closed/root.log", "0\nSat Dec 19 12:00:00 2026  root's entry\n");
    ASSERT_EQ(::chmod(Platform::path("/closed").c_str(), 0700), 0);
    const std::string link = Platform::path("/shared/ev.log");
    ASSERT_EQ(::symlink(Platform::path("/closed/root.log").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
    useUserEventLog = true;
    userEventLog = link;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qelmprintf(QELM_EVENTLOG, "entry"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open log file: " + link + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the complaint alone, as for any log not opened";
    EXPECT_EQ(world.file("/closed/root.log"), "0\nSat Dec 19 12:00:00 2026  root's entry\n");
}

// A log name longer than a log's name may be is refused whole, with its
// reason: it is never cut into the name of another file (here one beside
// the folder the cut would end in).
TEST_F(Logs, ALogNameLongerThanTheLimitIsRefusedWhole)
{
    const std::string outer = "/" + std::string(255, 'a');
    const std::string inner = outer + "/" + std::string(255, 'b');
    world.kernel().addDirectory(inner);
    const std::string named = Platform::path(inner + "/events.log");
    ASSERT_GT(named.size(), Frontend::LogPathLimit);
    ASSERT_LT(named.substr(0, Frontend::LogPathLimit).size(), Platform::path(inner).size()) << "cut in the folder";
    useUserEventLog = true;
    userEventLog = named;
    useUserErrorLog = true;
    userErrorLog = named;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qelmprintf(QELM_ALL, "entry"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Could not open log file: " + named + "\nentry\n");
    EXPECT_EQ(err, "The log file " + named + " could not be opened: its name is longer than 528 characters.\n" +
                       "Could not open log file: " + named + "\nentry\n");
    EXPECT_FALSE(world.kernel().exists(inner + "/events.log"));
    EXPECT_FALSE(world.kernel().exists(named.substr(world.kernel().root().size(), Frontend::LogPathLimit -
                                                                                   world.kernel().root().size())));
    EXPECT_EQ(TestSupport::leftBeside(Platform::path(inner)), std::vector<std::string>{});
}

// Another user turns his own log folder into a link to the
// administrator's folder, or his log into a link to the administrator's
// log, once the administrator's run has locked his log and before it puts
// the new log in place: the run writes nothing in the administrator's
// folder and gives nothing there to him; his log, where the run found it,
// takes the entry and stays his.
TEST_F(Logs, ALogFolderTurnedIntoALinkMidwayWritesNothingElsewhere)
{
    using TestSupport::FolderExchange;
    const bool root = ::geteuid() == 0;
    const std::string entry = "Sat Dec 19 12:00:00 2026  an entry\n";
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "the folder" : "the log's own name");
        const std::string home = Platform::path(folder ? "/home1" : "/home2");
        const std::string closed = Platform::path(folder ? "/closed1" : "/closed2");
        const std::string logs = home + "/logs";
        world.kernel().addDirectory(folder ? "/home1/logs" : "/home2/logs");
        world.kernel().addDirectory(folder ? "/closed1" : "/closed2");
        ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
        std::ofstream(logs + "/ev.log") << "0\n" << entry;
        std::ofstream(closed + "/ev.log") << "0\nSat Dec 19 12:00:00 2026  the administrator's\n";
        ASSERT_EQ(::chmod((logs + "/ev.log").c_str(), 0666), 0);
        ASSERT_EQ(::chmod((closed + "/ev.log").c_str(), 0600), 0);
        if (root) {
            for (const std::string& his : {home, logs, logs + "/ev.log"})
                ASSERT_EQ(::chown(his.c_str(), 1234, 1234), 0);
        }
        FolderExchange swap(
            FolderExchange::At::Making,
            [&] {
                if (folder)
                    FolderExchange::folderToLink(logs, closed, 1234);
                else
                    FolderExchange::fileToLink(logs + "/ev.log", closed + "/ev.log");
            },
            "ev.log.new");
        useUserEventLog = true;
        userEventLog = logs + "/ev.log";
        testing::internal::CaptureStderr();
        int result = 0;
        {
            Sim::KernelOverride exchanged(swap);
            result = qelmprintf(QELM_EVENTLOG, "next");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(swap.changed());
        EXPECT_EQ(world.file(closed.substr(world.kernel().root().size()) + "/ev.log"),
                  "0\nSat Dec 19 12:00:00 2026  the administrator's\n");
        struct stat info {};
        ASSERT_EQ(::stat((closed + "/ev.log").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(TestSupport::leftBeside(closed + "/ev.log"), std::vector<std::string>{});
        EXPECT_EQ(err.find("is not a log of this program"), std::string::npos) << err;
        if (folder) {
            EXPECT_EQ(result, 1) << err;
            const std::vector<std::string> log = linesOf(world.file(logs.substr(world.kernel().root().size()) +
                                                                    ".moved/ev.log"));
            ASSERT_EQ(log.size(), 3u);
            EXPECT_EQ(log[0], "1");
            EXPECT_EQ(log[2].substr(26), "next");
            ASSERT_EQ(::stat((logs + ".moved/ev.log").c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, root ? 1234u : ::geteuid());
            EXPECT_EQ(TestSupport::leftBeside(logs + ".moved/ev.log"), std::vector<std::string>{});
        } else {
            // No longer the log locked: left alone, and said once.
            EXPECT_EQ(result, 2);
            EXPECT_EQ(err, "The log file " + logs + "/ev.log could not be written: its name was given to another file "
                                                "meanwhile; it is left as it was.\n");
            ASSERT_EQ(::lstat((logs + "/ev.log").c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode));
            EXPECT_EQ(TestSupport::leftBeside(logs + "/ev.log"), std::vector<std::string>{});
        }
    }
}

// A file-size limit, its signal at the default (as a shell's limit leaves
// it), with the event log at the limit: the run is not stopped; the log's
// new text fails as on a full disk, said as such, the log as it was and
// nothing left beside it.
TEST_F(Logs, AFileSizeLimitFailsALogAsAFullDiskDoes)
{
    constexpr rlim_t Limit = 4096;
    const std::string head = "0\nSat Dec 19 12:00:00 2026  ";
    const std::string full = head + std::string(Limit - head.size() - 1, 'x') + "\n";
    world.kernel().addFile("/var/log/QelmEvt.log", full);
    const TestSupport::ChildEnd end = TestSupport::runInChild([&](int sayTo) {
        const rlimit limit{Limit, Limit};
        if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        const RunResult run = world.run({"veldran", "NOSUCHWORD", "1"});
        const ssize_t wrote = ::write(sayTo, run.err.data(), run.err.size());
        return wrote == static_cast<ssize_t>(run.err.size()) ? run.exitCode : 4;
    });
    ASSERT_TRUE(end.started);
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal;
    EXPECT_EQ(end.exitCode, 1);
    const std::string& err = end.said;
    EXPECT_NE(err.find("The log file " + Platform::path("/var/log/QelmEvt.log") +
                       " could not be written: File too large; it is left as it was.\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(world.file("/var/log/QelmEvt.log"), full);
    EXPECT_EQ(TestSupport::leftBeside(Platform::path("/var/log/QelmEvt.log")), std::vector<std::string>{});
}

TEST(LogNames, BackupIsCutAtTheFileNamesLastDot)
{
    EXPECT_EQ(backupLogPath("/var/log/QelmEvt.log"), "/var/log/QelmEvt.bak");
    EXPECT_EQ(backupLogPath("/tmp/a.b/ev.log"), "/tmp/a.b/ev.bak");
    EXPECT_EQ(backupLogPath("/tmp/a.b/events"), "/tmp/a.b/events.bak");
    EXPECT_EQ(backupLogPath("/tmp/x/ev.2026.log"), "/tmp/x/ev.2026.bak");
}

TEST_F(Logs, LongTextsAreCutInTheLogButPrintedWhole)
{
    std::string text(400, 'x');
    testing::internal::CaptureStdout();
    qelmprintf(QELM_STDOUT_EVENTLOG, text + "%s%n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, text + "%s%n\n");
    EXPECT_EQ(eventLog().at(1).substr(26), text.substr(0, 373));
}

TEST_F(Logs, ErrorLogCounterAdvancesWhenLoggingIsOff)
{
    qelmprintf(QELM_ERRORLOG, "first");
    disableQelmLog = true;
    qelmprintf(QELM_ERRORLOG, "second");
    std::vector<std::string> log = errorLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[1].substr(26), "first");
}

TEST_F(Logs, FailureMessagesAndTheirRecord)
{
    Ret api(-5);
    api.APIReturnCode = 0x1F;
    std::string message = getErrorMessage("SETCACHE", api);
    std::vector<std::string> log = errorLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1].substr(26), "VELDRAN SETCACHE ERROR: " + message);
    EXPECT_EQ(log[2].substr(26), "** Return structure details **");
    EXPECT_EQ(log[3].substr(26), "   ReturnCode()          = 0xfffffffb");
    EXPECT_EQ(log[4].substr(26), "   APIReturnCode()       = 0x1f");

    Ret check(-2);
    check.SignedReturnValue = 52;
    EXPECT_EQ(getErrorMessage("X", check),
              "One or more drives doesn't have the capability of setting the move array\n");
    check.SignedReturnValue = 77;
    EXPECT_EQ(getErrorMessage("X", check), "Parameter Check failure occured (0x4d)");
    EXPECT_EQ(getErrorMessage("X", Ret(-4)), " ");
    Ret ioctl(-4);
    ioctl.IOCTLReturnCode = 0x16;
    EXPECT_EQ(getErrorMessage("X", ioctl), "IOCTL failure occurred (0x16)");
    EXPECT_EQ(getErrorMessage("X", Ret(-12)), "Unsupported Error (object not found)");
    EXPECT_EQ(getErrorMessage("X", Ret(-99)), "Unsupported Error (unknown failure)");
}

TEST_F(Logs, ErrorTunableMessages)
{
    Ret r(-23);
    r.APIReturnCode = 693;
    r.ErrorData1 = 5;
    r.ErrorData2 = 5;
    r.ErrorData3 = 9;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The value for parameter (MAX_RETRY_COUNT) can only take one value (5).");
    r.ErrorData2 = 20;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The value for parameter (MAX_RETRY_COUNT) can be in the range of 5 and 20.");
    r.APIReturnCode = 691;
    r.ErrorData1 = 0;
    EXPECT_EQ(getErrorTunableErrorMessage("ERRORTUNABLE", r),
              "The profile id (0: Unknown) requested in the error tunable command is not supported on "
              "this controller.");
    EXPECT_EQ(errorLog().size(), 4u);
}

TEST(TextOperations, ReplaceAndDottedLabels)
{
    EXPECT_EQ(replace_str("a_b_c", "_", " "), "a b_c");
    EXPECT_EQ(replace_str("abc", "x", "y"), "abc");
    std::string big(5000, 'a');
    EXPECT_EQ(replace_str(big + "X", "X", big).size(), 10000u);
    EXPECT_EQ(append_str("key"), "key" + std::string(46, '.'));
    EXPECT_EQ(append_str(std::string(49, 'k')), std::string(49, 'k'));
}

TEST_F(Logs, TheListingStreamCanBeAFile)
{
    std::string path = world.kernel().root() + "/listing.txt";
    FILE* file = setFilePointer(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CONFIGOUT, file);
    std::fputs("listed\n", CONFIGOUT);
    std::fclose(file);
    EXPECT_EQ(world.file("/listing.txt"), "listed\n");
    EXPECT_EQ(setFilePointer((world.kernel().root() + "/no/such/folder/x").c_str()), nullptr);
    EXPECT_EQ(CONFIGOUT, nullptr);
    CONFIGOUT = stdout;
}
