/*
 * Holds the locks, named semaphores, lock-file keys and processor timer to their contracts. The
 * thread tests share one pattern: a contender raises an atomic flag once it gets through, a short
 * sleep gives it the chance to do so too early, and the flag is read before and after the release.
 * The sleep only has to be long enough to expose an early entry; the final check follows a join
 * and does not depend on timing.
 */
#include "common/synchronization/Synchronization.h"

#include "simulator/kernel/SimKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Common::Synchronization;

namespace {

// Long enough for a thread that could go on to do so.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// A thread that takes `mutex` and raises `entered` once it has it.
template <class M>
std::thread lockerOf(M& mutex, std::atomic<bool>& entered)
{
    // Both arguments are captured by reference, so the mutex and the flag must outlive the thread;
    // callers join it before either goes out of scope.
    return std::thread([&mutex, &entered] {
        mutex.Lock();
        entered = true;
        mutex.Unlock();
    });
}

// `waiter` is still shut out of `mutex`; one more unlock lets it in.
template <class M>
void oneMoreUnlockAdmits(M& mutex, std::atomic<bool>& entered, std::thread& waiter)
{
    settle();
    EXPECT_FALSE(entered);
    mutex.Unlock();
    waiter.join();
    EXPECT_TRUE(entered);
}

TEST(RecursiveProcessMutex, OtherThreadsWaitUntilTheLastUnlock)
{
    RecursiveProcessMutex mutex;
    mutex.Lock();
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> entered{false};
    std::thread waiter = lockerOf(mutex, entered);
    // Three locks need three unlocks: the loop does two, at held 3 and 2, checking before each,
    // and the helper does the last.
    for (int held = 3; held > 1; --held) {
        settle();
        EXPECT_FALSE(entered) << "entered while held " << held << " times";
        mutex.Unlock();
    }
    oneMoreUnlockAdmits(mutex, entered, waiter);
}

TEST(RecursiveProcessMutex, UnlockByAStrangerChangesNothing)
{
    RecursiveProcessMutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> entered{false};
    std::thread waiter = lockerOf(mutex, entered);
    // Three unlocks are one more than the owner's two locks, so any that counted would show. The
    // join makes sure all have happened before the flag is read.
    std::thread([&mutex] {
        mutex.Unlock();
        mutex.Unlock();
        mutex.Unlock();
    }).join();
    settle();
    EXPECT_FALSE(entered);
    // The owner and its count survived: one unlock still leaves it held.
    mutex.Unlock();
    oneMoreUnlockAdmits(mutex, entered, waiter);
}

struct RecordingMutex {
    std::vector<std::string> calls;
    void Lock() { calls.push_back("Lock"); }
    void Unlock() { calls.push_back("Unlock"); }
};

TEST(ScopedMutexLock, UnlocksOnEveryWayOut)
{
    RecordingMutex mutex;
    try {
        ScopedMutexLock<RecordingMutex> lock(mutex);
        EXPECT_EQ(mutex.calls, std::vector<std::string>{"Lock"});
        // Unwinding destroys the guard before the handler runs, so the Unlock is already recorded
        // when the calls are compared below.
        throw std::runtime_error("leave the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(mutex.calls, (std::vector<std::string>{"Lock", "Unlock"}));
}

TEST(ScopedMutexLock, GuardsAProcessMutexBetweenThreads)
{
    ProcessMutex mutex;
    std::atomic<bool> entered{false};
    // Declared outside the block since it can be joined only after the guard has unlocked; a join
    // inside would wait for a thread that waits for this one.
    std::thread waiter;
    {
        ScopedMutexLock lock(mutex);
        waiter = lockerOf(mutex, entered);
        settle();
        EXPECT_FALSE(entered);
    }
    waiter.join();
    EXPECT_TRUE(entered);
}

// A semaphore name no other test run uses, removed again at the end.
class NamedSemaphore : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = "veldran-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // A named semaphore outlives the process that made it. The test body has returned by now, so
    // its Mutex objects are gone before the name is cleared.
    void TearDown() override { ClearSem(name.c_str()); }

    std::string name;
};

TEST_F(NamedSemaphore, SecondHolderWaitsForTheFirstToRelease)
{
    // Two objects on one name act as two holders in a single thread, which works only because
    // capture() answers false instead of waiting.
    Mutex first(name);
    Mutex second(name);
    EXPECT_EQ(first.eMutexState(), Mutex::Released);
    EXPECT_TRUE(first.capture());
    EXPECT_EQ(first.eMutexState(), Mutex::Captured);
    EXPECT_TRUE(first.capture()) << "capturing again keeps it";

    EXPECT_FALSE(second.capture());
    EXPECT_EQ(second.eMutexState(), Mutex::HeldElsewhere);
    EXPECT_FALSE(second.release()) << "held elsewhere is not ours to release";
    EXPECT_EQ(second.eMutexState(), Mutex::HeldElsewhere);

    EXPECT_TRUE(first.release());
    EXPECT_EQ(first.eMutexState(), Mutex::Released);
    EXPECT_TRUE(second.capture());
}

TEST_F(NamedSemaphore, DestroyingACapturedMutexRemovesTheName)
{
    {
        Mutex mutex(name);
        ASSERT_TRUE(mutex.capture());
        EXPECT_TRUE(ExistsSem(name.c_str()));
    }
    EXPECT_FALSE(ExistsSem(name.c_str())) << "the name was still there";
}

TEST_F(NamedSemaphore, WaitReturnsOnlyAfterAPost)
{
    Mutex mutex(name);
    ASSERT_TRUE(mutex.capture());
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        mutex.Wait();
        woken = true;
    });
    settle();
    EXPECT_FALSE(woken);
    EXPECT_TRUE(SignalSem(name.c_str()));
    waiter.join();
    EXPECT_TRUE(woken);
    // The waiter's Wait() released the capture; read only once it has ended.
    EXPECT_EQ(mutex.eMutexState(), Mutex::Released);
}

TEST_F(NamedSemaphore, WaitSemIgnoresPostsMadeBeforeIt)
{
    // Posted with nobody waiting; a plain semaphore wait would use up one of these and return at
    // once.
    ASSERT_TRUE(SignalSem(name.c_str()));
    ASSERT_TRUE(SignalSem(name.c_str()));
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        EXPECT_TRUE(WaitSem(name.c_str()));
        woken = true;
    });
    // Also lets the waiter get into WaitSem: a post made before that would be dropped like the
    // first two, and the join would never return.
    settle();
    EXPECT_FALSE(woken);
    EXPECT_TRUE(SignalSem(name.c_str()));
    waiter.join();
    EXPECT_TRUE(woken);
}

TEST_F(NamedSemaphore, NamesAndBadNames)
{
    EXPECT_EQ(semaphoreName("lock"), "/lock");
    EXPECT_EQ(semaphoreName("/lock"), "/lock");
    EXPECT_EQ(GetOSMutex(nullptr), InvalidOSMutex);
    EXPECT_EQ(GetOSMutex("no/slashes/inside"), InvalidOSMutex);
    EXPECT_TRUE(ExistsSem(nullptr));
    EXPECT_FALSE(SignalSem(nullptr));
    EXPECT_FALSE(WaitSem(nullptr));
    EXPECT_FALSE(WaitOSMutexClear(nullptr));

    // Construction accepts a bad name; the failure shows only when capture() returns false.
    Mutex unnamed("no/slashes/inside");
    EXPECT_FALSE(unnamed.capture());
}

// A lock folder holding one lock file, both under the simulated root.
class LockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addFile("/var/lock/veldran/array.lock", "");
        folder = Platform::path("/var/lock/veldran");
        // Found through the full path, this is the key the joined forms must reach. It is checked
        // against -1, the failure value, so two failures cannot pass as a match.
        expected = ipcNameToUnixKeyFullPath((folder + "/array.lock").c_str());
        ASSERT_NE(expected, -1);
    }

    Sim::Environment sim;
    std::string folder;
    key_t expected = -1;
};

TEST_F(LockFiles, FolderIsJoinedWithOneSeparator)
{
    EXPECT_EQ(ipcNameToUnixKeyInDirectory(folder, "array.lock"), expected);
    EXPECT_EQ(ipcNameToUnixKeyInDirectory(folder + "/", "array.lock"), expected);
    EXPECT_EQ(ipcNameToUnixKeyInDirectory("", (folder + "/array.lock").c_str()), expected)
        << "without a folder the name stands as given";
}

TEST_F(LockFiles, UnusableFoldersAreRefused)
{
    const std::string tooLong(300, 'x');
    const struct {
        std::string folder;
        const char* name;
        int error;
    } cases[] = {
        {"var/lock/veldran", "array.lock", EINVAL},
        {folder + "/missing", "array.lock", ENOENT},
        {folder + "/array.lock", "array.lock", ENOTDIR},
        {folder, nullptr, EINVAL},
        {folder, tooLong.c_str(), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        // Cleared so that an error left by the case before cannot satisfy this one.
        errno = 0;
        EXPECT_EQ(ipcNameToUnixKeyInDirectory(c.folder, c.name), -1) << c.folder;
        EXPECT_EQ(errno, c.error) << c.folder;
    }
}

TEST(LockFilesEnvironment, FolderComesFromTheVariable)
{
    // The variable is read once per process, so its folder lasts as long.
    static const TestSupport::ScratchDir folder;
    static const std::string lockFile = folder.write("array.lock", "");
    const key_t expected = ipcNameToUnixKeyFullPath(lockFile.c_str());
    ASSERT_NE(expected, -1);
    // Must come before the first ipcNameToUnixKey call in the process, as the folder is then kept.
    // The trailing slash must not change the key.
    ASSERT_EQ(::setenv("TBXXE_LOCK_FILES_DIR", (folder.path() + "/").c_str(), 1), 0);
    EXPECT_EQ(ipcNameToUnixKey("array.lock"), expected);
    ::unsetenv("TBXXE_LOCK_FILES_DIR");
}

TEST(Timer, CountsProcessorTimeNotSleep)
{
    Sim::Environment sim;
    Timer timer;
    Sleep(1000);
    EXPECT_EQ(sim->sleptMicroseconds(), 1000000u);
    EXPECT_LT(timer.elapsedSeconds(), 0.5f);

    // Busy work shows up; Reset starts again.
    volatile unsigned long sink = 0;
    while (timer.elapsedSeconds() < 0.02f)
        sink = sink + 1;
    timer.Reset();
    EXPECT_LT(timer.elapsedSeconds(), 0.02f);
}

TEST(Timer, NotStartedAnswersZeroUntilReset)
{
    Sim::Environment sim;
    Timer idle(false);
    volatile unsigned long sink = 0;
    Timer started(true);
    // The running timer proves that 0.02 seconds of processor time have gone by, so the idle one's
    // zero is not just a short reading.
    while (started.elapsedSeconds() < 0.02f)
        sink = sink + 1;
    EXPECT_EQ(idle.elapsedSeconds(), 0.0f);
    idle.Reset();
    while (idle.elapsedSeconds() < 0.01f)
        sink = sink + 1;
    EXPECT_GE(idle.elapsedSeconds(), 0.01f);
}

} // namespace
