// The event log written by many runs at once (each its own process): every
// entry kept once, in the log or its backup, and counted once, also where
// another process keeps them all waiting past the bound; and a log
// whose folder takes no new file, rewritten where it is under the same
// lock, only there.
#include "tests/frontend/FrontendWorld.h"

#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/HeldLock.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

constexpr const char* Log = "/var/log/QelmEvt.log";
constexpr const char* Backup = "/var/log/QelmEvt.bak";
constexpr const char* Stamp = "Sat Dec 19 12:00:00 2026  ";

// A log of `entries` earlier entries ("earlier 0", ...) whose counter
// reads `counter`.
std::string logOf(long counter, int entries)
{
    std::string text = std::to_string(counter) + "\n";
    for (int e = 0; e < entries; ++e)
        text += Stamp + std::string("earlier ") + std::to_string(e) + "\n";
    return text;
}

// The texts of a log's entries (its lines after the counter, stamps cut).
std::vector<std::string> entriesOf(const std::string& log)
{
    std::vector<std::string> lines = linesOf(log);
    std::vector<std::string> texts;
    for (size_t l = 1; l < lines.size(); ++l)
        texts.push_back(lines[l].size() > 26 ? lines[l].substr(26) : lines[l]);
    return texts;
}

long counterOf(const std::string& log)
{
    return std::strtol(log.c_str(), nullptr, 10);
}

class SharedLogs : public testing::Test {
protected:
    void SetUp() override { world.startLogs(); }

    // `runs` processes started at once, each writing the two entries of
    // a run ("run N command", "run N outcome"); true when every one of
    // them had its log written.
    bool runAtOnce(int runs)
    {
        int start[2];
        if (::pipe(start) != 0)
            return false;
        std::vector<pid_t> children;
        for (int r = 0; r < runs; ++r) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                char go = 0;
                if (::read(start[0], &go, 1) < 0)
                    ::_exit(3);
                const std::string run = "run " + std::to_string(r);
                const bool logged = qelmprintf(QELM_EVENTLOG, run + " command") == 1 &&
                                    qelmprintf(QELM_EVENTLOG, run + " outcome") == 1;
                ::_exit(logged ? 0 : 1);
            }
            if (child > 0)
                children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        bool all = static_cast<int>(children.size()) == runs;
        for (pid_t child : children) {
            int status = 0;
            all = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
        }
        return all;
    }

    World world;
};

} // namespace

TEST_F(SharedLogs, RunsAtOnceKeepEveryEntryAndCountEachOnce)
{
    constexpr int Runs = 16;
    struct Case {
        const char* what;
        long counter; // of the log before
        int entries;
        int refusal;  // of the log folder for a new file; 0: none
        const char* backup; // before; nullptr: none
        long logCounter;    // after
        // The lock file's name taken by a pipe and the log itself held by
        // another process: every run waits out the bound, all at once.
        bool heldPastTheBound;
    } const cases[] = {
        {"a log of ten earlier runs", 19, 20, 0, nullptr, 51, false},
        {"a log that rolls over among them", 2490, 2491, 0, nullptr, 21, false},
        {"an immutable log folder", 19, 20, EPERM, nullptr, 51, false},
        {"a log folder without write permission, rolling over", 2490, 2491, EACCES, "old backup\n", 21, false},
        {"a log held past the bound", 4, 5, 0, nullptr, 36, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.startLogs();
        world.kernel().removePath(Backup);
        if (c.backup != nullptr)
            world.kernel().addFile(Backup, c.backup);
        world.kernel().addFile(Log, logOf(c.counter, c.entries));
        world.kernel().refuseNewFiles("/var/log", c.refusal);
        const std::string lockName = Platform::path(Log) + ".lock";
        ::unlink(lockName.c_str());
        std::unique_ptr<TestSupport::HeldLock> held;
        if (c.heldPastTheBound) {
            ASSERT_EQ(::mkfifo(lockName.c_str(), 0666), 0);
            held = std::make_unique<TestSupport::HeldLock>(Platform::path(Log));
            ASSERT_TRUE(held->holds());
        }
        EXPECT_TRUE(runAtOnce(Runs));
        held.reset();
        world.kernel().refuseNewFiles("/var/log", 0);

        const std::string log = world.file(Log);
        EXPECT_EQ(counterOf(log), c.logCounter);
        std::vector<std::string> kept = entriesOf(log);
        EXPECT_EQ(static_cast<long>(kept.size()), counterOf(log) + 1) << "each entry counted once";
        const bool rolled = c.counter + 2 * Runs > LogRollOverCount;
        if (rolled) {
            const std::string backup = world.file(Backup);
            EXPECT_EQ(counterOf(backup), LogRollOverCount);
            const std::vector<std::string> full = entriesOf(backup);
            EXPECT_EQ(static_cast<long>(full.size()), LogRollOverCount + 1);
            kept.insert(kept.begin(), full.begin(), full.end());
        }
        std::vector<std::string> expected;
        for (int e = 0; e < c.entries; ++e)
            expected.push_back("earlier " + std::to_string(e));
        ASSERT_EQ(kept.size(), expected.size() + 2 * Runs);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kept.begin())) << "every earlier entry, first";
        std::vector<std::string> added(kept.begin() + static_cast<long>(expected.size()), kept.end());
        std::sort(added.begin(), added.end());
        std::vector<std::string> runs;
        for (int r = 0; r < Runs; ++r)
            for (const char* which : {" command", " outcome"})
                runs.push_back("run " + std::to_string(r) + which);
        std::sort(runs.begin(), runs.end());
        EXPECT_EQ(added, runs);
        EXPECT_EQ(TestSupport::leftBeside(Platform::path(Log)), std::vector<std::string>{});
    }
}

// Only where no new file can be made beside it is the log rewritten in
// place (the same file, its counter and entry changed there); a log that
// cannot take its new text there is said to be as it was only when it is.
TEST_F(SharedLogs, AFolderThatTakesNoNewFileHasItsLogRewrittenInPlace)
{
    const std::string full = logOf(LogRollOverCount, 2);
    const std::string Unread = "(not read: cut midway)";
    struct Case {
        const char* what;
        int refusal;
        const char* log;    // before; nullptr: none
        const char* backup; // before; nullptr: none
        bool immutableLog;
        size_t room;          // the bytes the log's disk takes; SIZE_MAX: no limit
        std::string head;     // the log after, before the new entry (none: not added)
        bool added;
        bool sameFile;        // the log is the file it was
        std::string backupAfter;
        const char* said;     // on standard output or error; "" nothing
    } const cases[] = {
        {"a folder that takes new files", 0, "1\nE1\nE2\n", nullptr, false, SIZE_MAX, "2\nE1\nE2\n", true, false,
         "", ""},
        {"an immutable folder", EPERM, "1\nE1\nE2\n", nullptr, false, SIZE_MAX, "2\nE1\nE2\n", true, true, "", ""},
        {"a folder the user may not write in, the counter gaining a digit", EACCES,
         "9\nE1\nE2\nE3\nE4\nE5\nE6\nE7\nE8\nE9\nE10\n", nullptr, false, SIZE_MAX,
         "10\nE1\nE2\nE3\nE4\nE5\nE6\nE7\nE8\nE9\nE10\n", true, true, "", ""},
        {"a full log rolled over into the backup there", EPERM, full.c_str(), "old backup\n", false, SIZE_MAX,
         "0\n", true, true, full, ""},
        {"a full log without a backup to roll into", EPERM, full.c_str(), nullptr, false, SIZE_MAX, full, false,
         true, "", "could not be written: Operation not permitted; it is left as it was.\n"},
        {"no log there", EPERM, nullptr, nullptr, false, SIZE_MAX, "", false, false, "",
         "Could not open log file: "},
        {"a log that may not be written either", EPERM, "1\nE1\n", nullptr, true, SIZE_MAX, "1\nE1\n", false, true,
         "", "Could not open log file: "},
        {"a disk that takes no more", EPERM, "1\nE1\n", nullptr, false, 0, "1\nE1\n", false, true, "",
         "could not be written: No space left on device; it is left as it was.\n"},
        {"a disk full once the new end is written: it is taken back", EPERM, "1\nE1\n", nullptr, false, 32,
         "1\nE1\n", false, true, "", "could not be written: No space left on device; it is left as it was.\n"},
        {"a disk full midway through the shifted entries", EPERM, "9\nE1\nE2\nE3\nE4\nE5\nE6\nE7\nE8\nE9\nE10\n",
         nullptr, false, 34, Unread, false, true, "",
         "could not be rewritten in place: No space left on device; it may be damaged.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.startLogs();
        world.kernel().setFileFlags(Log, 0);
        world.kernel().removePath(Log);
        world.kernel().removePath(Backup);
        if (c.log != nullptr)
            world.kernel().addFile(Log, c.log);
        if (c.backup != nullptr)
            world.kernel().addFile(Backup, c.backup);
        if (c.immutableLog)
            world.kernel().setFileFlags(Log, FS_IMMUTABLE_FL);
        struct stat before {};
        ::stat(Platform::path(Log).c_str(), &before);
        world.kernel().refuseNewFiles("/var/log", c.refusal);
        TestSupport::FullDiskKernel disk(world.kernel(), Platform::path(Log), c.room);
        std::unique_ptr<Sim::KernelOverride> onFullDisk;
        if (c.room != SIZE_MAX)
            onFullDisk.reset(new Sim::KernelOverride(disk));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = qelmprintf(QELM_EVENTLOG, "entry");
        const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        onFullDisk.reset();
        world.kernel().refuseNewFiles("/var/log", 0);

        EXPECT_EQ(result, c.added && c.said[0] == '\0' ? 1 : 2);
        if (c.said[0] == '\0') {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        if (c.head == Unread) {
            EXPECT_TRUE(world.kernel().exists(Log));
        } else if (c.log == nullptr) {
            EXPECT_FALSE(world.kernel().exists(Log));
        } else {
            const std::string log = world.file(Log);
            const size_t entry = c.added ? 26 + 6 : 0;
            ASSERT_EQ(log.size(), c.head.size() + entry) << log;
            EXPECT_EQ(log.substr(0, c.head.size()), c.head);
            if (c.added) {
                EXPECT_EQ(log.substr(c.head.size() + 26), "entry\n");
            }
            struct stat after {};
            ASSERT_EQ(::stat(Platform::path(Log).c_str(), &after), 0);
            EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
        }
        if (!c.backupAfter.empty()) {
            EXPECT_EQ(world.file(Backup), c.backupAfter);
        } else if (c.backup != nullptr) {
            EXPECT_EQ(world.file(Backup), c.backup);
        }
        EXPECT_EQ(TestSupport::leftBeside(Platform::path(Log)), std::vector<std::string>{});
    }
    world.kernel().setFileFlags(Log, 0);
}
