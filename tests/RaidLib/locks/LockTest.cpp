/*
 * Tests a lock that works between processes through a System V semaphore set, with a lock file per
 * type and suffix in /tmp, and a counting lock with timed attempts. The tests between processes
 * fork a child that takes the lock, and the parent judges it by a pipe, the child's exit status
 * and the value of the semaphore. Lock files live in a simulated file tree, but the semaphore set
 * is the kernel's own and must be removed after each test.
 */
#include "RaidLib/locks/UnixLocker.h"
#include "RaidLib/locks/UnixSemLocker.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test works on a semaphore set of its own process, removed afterwards,
// so that tests never touch the machine's shared set.
class UnixLockerTest : public ::testing::Test {
protected:
    // The lock files are created here, so the simulated tree needs the directory before a locker
    // is made.
    void SetUp() override { sim->addDirectory("/tmp"); }
    void TearDown() override
    {
        // Looks the set up without creating it; -1 means the test made none. The kernel keeps such
        // a set after the process ends, hence the explicit removal.
        int id = ::semget(key, 1, 0);
        if (id != -1)
            ::semctl(id, 0, IPC_RMID);
    }

    // Reads the semaphore itself: 1 means free and 0 means held.
    int value(const UnixLocker& locker) { return ::semctl(locker.semId, 0, GETVAL); }

    Sim::Environment sim;
    // Joins a fixed top byte to the low 24 bits of the process id. Process 4660, which is 0x1234,
    // gets the key 0x5a001234.
    const key_t key = static_cast<key_t>(0x5a000000 | (::getpid() & 0xffffff));
};

// Runs `child` in a forked process and returns its exit status.
template <class Child>
pid_t forkChild(Child child)
{
    // The parent gets the pid at once and collects the status later through exitStatus. The child
    // leaves by _exit, so the exit handlers it inherited from the test program do not run twice.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(child());
    return pid;
}

int exitStatus(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status lies between 0 and 255, so -1 can only mean that the child did not end
    // normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool readable(int fd, int milliseconds)
{
    struct pollfd p = {fd, POLLIN, 0};
    // False means the time ran out. A closed writing end also counts as an event, so the caller
    // checks the child's exit status as well.
    return ::poll(&p, 1, milliseconds) == 1;
}

TEST_F(UnixLockerTest, LockFileIsNamedByTypeAndRemovedAtTheEnd)
{
    {
        UnixLocker locker(512, nullptr, key);
        EXPECT_EQ(locker.lockPath, Platform::path("/tmp/StorLock512"));
        EXPECT_TRUE(sim->exists("/tmp/StorLock512"));
        ASSERT_NE(locker.semId, -1);
        EXPECT_EQ(value(locker), 1) << "a new set starts free";

        struct semid_ds info;
        ASSERT_EQ(::semctl(locker.semId, 0, IPC_STAT, &info), 0);
        EXPECT_EQ(info.sem_perm.mode & 0777, 0600u) << "other users can neither seize nor reset it";

        // Another type and a suffix give a second lock file, but the same key leads to the same
        // semaphore set.
        UnixLocker suffixed(1792, "x", key);
        EXPECT_EQ(suffixed.lockPath, Platform::path("/tmp/StorLock1792x"));
        EXPECT_EQ(suffixed.semId, locker.semId) << "one set for every locker";
    }
    EXPECT_FALSE(sim->exists("/tmp/StorLock512"));
    EXPECT_FALSE(sim->exists("/tmp/StorLock1792x"));
}

TEST_F(UnixLockerTest, PlantedLinkIsNeitherFollowedNorRemoved)
{
    sim->addDirectory("/etc");
    sim->addFile("/etc/victim", "precious");
    sim->addSymlink("/tmp/StorLock512", Platform::path("/etc/victim"));
    testing::internal::CaptureStderr();
    {
        UnixLocker locker(512, nullptr, key);
        locker.getLock();
        locker.releaseLock();
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("File open failed:"), std::string::npos);
    EXPECT_EQ(sim->readFile("/etc/victim"), "precious");
    struct stat info;
    // lstat looks at the link itself; stat would follow it and describe the target instead.
    EXPECT_EQ(::lstat(Platform::path("/tmp/StorLock512").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is left where it was";
}

TEST_F(UnixLockerTest, SecondOwnerOfOnePathReportsTheMissingFile)
{
    auto first = std::make_unique<UnixLocker>(512, nullptr, key);
    auto second = std::make_unique<UnixLocker>(512, nullptr, key);
    first.reset();
    // Capturing starts only now, so the message found below must come from the second locker,
    // whose file the first has already removed.
    testing::internal::CaptureStderr();
    second.reset();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error deleting lock file"),
              std::string::npos);
}

TEST_F(UnixLockerTest, TwoProcessesExcludeEachOther)
{
    UnixLocker locker(512, nullptr, key);
    ASSERT_NE(locker.semId, -1);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);

    // Taken before the fork, so the child is sure to find the lock held.
    locker.getLock();
    pid_t child = forkChild([&] {
        ::close(pipeFds[0]);
        // The child uses another type, hence another lock file. What keeps the two apart is
        // therefore the shared semaphore, not the file.
        UnixLocker other(1792, nullptr, key);
        other.getLock();
        char mark = 'x';
        int ok = ::write(pipeFds[1], &mark, 1) == 1 ? 0 : 1;
        other.releaseLock();
        return ok;
    });
    ::close(pipeFds[1]);

    EXPECT_FALSE(readable(pipeFds[0], 300)) << "the other process waits while this one holds";
    locker.releaseLock();
    EXPECT_TRUE(readable(pipeFds[0], 10000)) << "and gets the lock once it is released";
    EXPECT_EQ(exitStatus(child), 0);
    ::close(pipeFds[0]);
    // One take and one release on each side bring the value back to exactly 1.
    EXPECT_EQ(value(locker), 1);
}

TEST_F(UnixLockerTest, HolderThatDiesGivesTheLockBack)
{
    UnixLocker locker(512, nullptr, key);
    ASSERT_NE(locker.semId, -1);
    pid_t child = forkChild([&] {
        // The suffix gives the child a lock file of its own, so destroying this locker does not
        // remove the parent's file.
        UnixLocker other(512, "child", key);
        other.getLock();
        return 0; // ends without releaseLock
    });
    EXPECT_EQ(exitStatus(child), 0);
    EXPECT_EQ(value(locker), 1);
}

TEST(UnixSemLocker, TimedAttemptsSleepOneMillisecondEach)
{
    Sim::Environment sim;
    UnixSemLocker empty(0);
    EXPECT_FALSE(empty.getLockWithTimeout(0));
    EXPECT_EQ(sim->sleptMicroseconds(), 0u);
    // Three attempts fail and sleep 1 ms each, which makes 3000 microseconds on the simulated
    // clock; zero attempts slept not at all.
    EXPECT_FALSE(empty.getLockWithTimeout(3));
    EXPECT_EQ(sim->sleptMicroseconds(), 3000u);
    EXPECT_FALSE(empty.getLockWithTimeout(-2));

    UnixSemLocker one(1);
    EXPECT_TRUE(one.getLockWithTimeout(3));
    EXPECT_FALSE(one.getLockWithTimeout(1)) << "the count is now 0";
    one.releaseLock();
    one.getLock();
    one.releaseLock();
    // The lock was free at 1 and this release raises it to 2. The count is not capped at its
    // starting value, so both takes below succeed.
    one.releaseLock();
    EXPECT_TRUE(one.getLockWithTimeout(1));
    EXPECT_TRUE(one.getLockWithTimeout(1)) << "an extra release lets two holders pass";
}

} // namespace
