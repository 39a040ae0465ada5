/*
 * Tests the small system helpers: the file writer and its lock guard, the recursive thread lock,
 * calendar time, sleeping and byte swapping. Paths, clock and sleeps go through a simulated
 * environment, so a test can read back what reached a file or how long a sleep would have taken.
 * File locks are probed with real flock calls on separately opened descriptors, and the thread
 * lock with a second thread. The writer is checked both by what its calls return and by the bytes
 * that arrive in the file, because buffered text counts as written before it gets there.
 */
#include "RaidLib/locks/OsFileWriter.h"
#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/locks/OsUtil.h"
#include "RaidLib/debug/StorTimeInfo.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimDevice.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(osFileWriter, WritesAppendsAndReportsSizes)
{
    Sim::Environment sim;
    sim->addDirectory("/var/log");
    const std::string path = Platform::path("/var/log/out.txt");

    EXPECT_FALSE(osFileWriter::Exists(path.c_str()));
    // A marker value: it must survive the failed query below, which shows that the size is written
    // only on success.
    uint64_t size = 77;
    EXPECT_FALSE(osFileWriter::Exists(path.c_str(), &size));
    EXPECT_EQ(size, 77u) << "a failed query leaves the size as it was";
    EXPECT_EQ(osFileWriter::Size(path.c_str()), 0u);
    EXPECT_EQ(osFileWriter::Size(nullptr), 0u);

    {
        osFileWriter writer(path.c_str(), "w+");
        ASSERT_TRUE(writer.IsOpen());
        // The result is the number of characters written: "a=1" and the line end make 4.
        EXPECT_EQ(writer.Printf("%s=%d\n", "a", 1), 4);
        EXPECT_EQ(writer.WriteText("100%s\n"), 6u) << "text is data, not a format";
        // The size is that of the file, so the stream is emptied first. It then holds 4 + 6 = 10
        // bytes.
        writer.Flush();
        EXPECT_EQ(writer.Size(), 10u);
    }
    {
        osFileWriter writer(path.c_str(), "r+");
        ASSERT_TRUE(writer.IsOpen());
        // The file already holds 10 bytes. The two written next must follow them and not replace
        // the first ones, which gives 12.
        writer.SeekEnd();
        EXPECT_EQ(writer.Write("xy", 2), 2u);
    }
    EXPECT_EQ(sim->readFile("/var/log/out.txt"), "a=1\n100%s\nxy");
    EXPECT_TRUE(osFileWriter::Exists(path.c_str(), &size));
    EXPECT_EQ(size, 12u);

    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "created files are private whatever the umask";
}

// What the stream still held reaches the disk at the close: a disk that
// refuses it then makes the close fail, never a file taken as whole.
TEST(osFileWriter, CloseSaysWhenTheDiskRefusedWhatTheStreamHeld)
{
    Sim::Environment sim;
    sim->addDirectory("/var/log");
    osFileWriter whole(Platform::path("/var/log/whole.txt").c_str(), "w");
    ASSERT_TRUE(whole.IsOpen());
    EXPECT_EQ(whole.Write("abc", 3), 3u);
    // The three bytes are in the file as soon as the close returns, and true says that they got
    // there.
    EXPECT_TRUE(whole.Close());
    EXPECT_EQ(sim->readFile("/var/log/whole.txt"), "abc");

    // A Linux device that can be opened but refuses each write as if the disk were full.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    osFileWriter writer(Platform::path("/var/log/full.txt").c_str(), "w");
    ASSERT_TRUE(writer.IsOpen());
    // The file's descriptor now leads to a device that is always full.
    ASSERT_EQ(::dup2(full, writer.fd), writer.fd);
    // Three bytes fit into the stream's buffer, so the write reports 3 before the device has seen
    // anything.
    EXPECT_EQ(writer.Write("abc", 3), 3u) << "the stream holds the bytes until the close";
    EXPECT_FALSE(writer.Close());
    // A close that fails still ends the writer, so the caller need not close it again.
    EXPECT_FALSE(writer.IsOpen());
    ::close(full);
}

TEST(osFileWriter, EveryWriteLandsAtTheEndWhileOthersAppendToo)
{
    Sim::Environment sim;
    sim->addFile("/var/log/shared.txt", "start\n");
    const std::string path = Platform::path("/var/log/shared.txt");
    const std::string longLine = std::string(10000, 'L') + "\n"; // more than one buffer
    // The rows run one after another on the same file: both open modes, each with and without a
    // stream. What one row writes stays there for the next.
    const struct {
        const char* mode;
        bool unbuffered;
        const char* label;
    } writers[] = {{"a+", false, "a+\n"}, {"r+", false, "r+\n"}, {"a+", true, "a+ unbuffered\n"},
                   {"r+", true, "r+ unbuffered\n"}};
    std::string expected = "start\n";
    for (const auto& w : writers) {
        osFileWriter mine;
        ASSERT_TRUE(w.unbuffered ? mine.OpenUnbuffered(path.c_str(), w.mode) : mine.Open(path.c_str(), w.mode));
        // An unbuffered writer has no stream at all and works on the descriptor alone.
        EXPECT_EQ(mine.stream == nullptr, w.unbuffered) << w.label;
        // Opened after the writer under test, so the lines it adds move the end of the file behind
        // that writer's back.
        osFileWriter other(path.c_str(), "a");
        ASSERT_TRUE(other.IsOpen()) << w.label;
        other.WriteText("other\n");
        other.Flush();
        // The other writer has just added 6 bytes, so the end has to be found again before
        // writing.
        mine.SeekEnd();
        mine.WriteText(longLine.c_str());
        mine.Flush();
        other.WriteText("again\n");
        other.Flush();
        // The file has grown once more since the long line was written. Text written at the
        // remembered position would land on top of "again".
        mine.SeekEnd();
        EXPECT_EQ(mine.Printf("%s", w.label), static_cast<int>(std::strlen(w.label)));
        // The expected text grows row by row in the order of the writes; a lost, torn or
        // overwritten line in one row also shows in the rows after it.
        expected += "other\n" + longLine + "again\n" + w.label;
        if (w.unbuffered) {
            EXPECT_EQ(sim->readFile("/var/log/shared.txt"), expected) << "an unbuffered write reaches the file at once";
        }
        mine.Flush();
    }
    EXPECT_EQ(sim->readFile("/var/log/shared.txt"), expected);
}

// A device that counts its opens: a node of it at a file's name shows
// whether the writer opened what stands there.
class CountedOpens : public Sim::Device {
public:
    void opened(int) override { ++opens; }
    int opens = 0;
};

// What stands at a name of the program's own is opened only when it is a
// regular file of that name: a link (to a file or to nothing), a device
// node and a FIFO no one reads are refused unopened, at once.
TEST(osFileWriter, AWriterThatFollowsNoLinksRefusesALinkInPlaceOfItsFile)
{
    Sim::Environment sim;
    sim->addFile("/etc/target.txt", "kept\n");
    sim->addFile("/var/log/plain.txt", "");
    sim->addSymlink("/var/log/linked.txt", "/etc/target.txt");
    sim->addSymlink("/var/log/dangling.txt", "/etc/none.txt");
    const auto tape = std::make_shared<CountedOpens>();
    sim->addNode("/var/log/tape.txt", tape);
    ASSERT_EQ(::mkfifo(Platform::path("/var/log/fifo.txt").c_str(), 0600), 0);
    // The last column says whether the open must succeed. Mode "a+" may create new.txt, while "r+"
    // must not create missing.txt. The link, the device and the FIFO are tried in both modes.
    const struct {
        const char* name;
        const char* mode;
        bool opens;
    } cases[] = {{"/var/log/plain.txt", "a+", true},    {"/var/log/new.txt", "a+", true},
                 {"/var/log/linked.txt", "a+", false},  {"/var/log/dangling.txt", "a+", false},
                 {"/var/log/linked.txt", "r+", false},  {"/var/log/tape.txt", "a+", false},
                 {"/var/log/tape.txt", "r+", false},    {"/var/log/fifo.txt", "a+", false},
                 {"/var/log/fifo.txt", "r+", false},    {"/var/log/missing.txt", "r+", false}};
    for (const auto& c : cases) {
        osFileWriter writer;
        // The final false is what forbids following a link.
        EXPECT_EQ(writer.Open(Platform::path(c.name).c_str(), c.mode, false), c.opens) << c.name << " " << c.mode;
        // On a refused writer this must do nothing. Had a link been followed, the "x" would appear
        // in its target and break the checks below.
        writer.WriteText("x");
    }
    EXPECT_EQ(sim->readFile("/etc/target.txt"), "kept\n");
    // Opening the dangling link in an appending mode would have created its target, so the
    // target's absence shows that the link was not followed.
    EXPECT_FALSE(sim->exists("/etc/none.txt"));
    EXPECT_FALSE(sim->exists("/var/log/missing.txt"));
    EXPECT_EQ(sim->readFile("/var/log/new.txt"), "x");
    EXPECT_EQ(tape->opens, 0) << "the device node was opened";
}

TEST(osFileWriter, ClosedWriterDoesNothing)
{
    Sim::Environment sim;
    osFileWriter writer;
    // The directory does not exist, so the open fails. The writer must then accept the calls below
    // without effect.
    EXPECT_FALSE(writer.Open(Platform::path("/var/log/missing/x.txt").c_str(), "r+"));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.Size(), 0u);
    EXPECT_EQ(writer.Write("x", 1), 0u);
    EXPECT_EQ(writer.Printf("%d", 1), 0);
    writer.Flush();
    writer.SeekEnd();
    writer.Lock();
    writer.UnLock();
    writer.Close();
    EXPECT_EQ(writer.fd, -1);

    // A guard made from nothing keeps descriptor -1 and so has no lock to give back when it goes.
    osFileLockGrabber fromClosed(writer);
    // The casts choose between the constructors, since a bare null pointer would fit both pointer
    // types.
    osFileLockGrabber fromNull(static_cast<FILE*>(nullptr));
    osFileLockGrabber fromNullWriter(static_cast<osFileWriter*>(nullptr));
    EXPECT_EQ(fromClosed.fd, -1);
    EXPECT_EQ(fromNull.fd, -1);
    EXPECT_EQ(fromNullWriter.fd, -1);
}

TEST(osFileLockGrabber, HoldsAnExclusiveLockAgainstOtherOpens)
{
    Sim::Environment sim;
    sim->addFile("/var/log/locked.txt", "");
    const std::string path = Platform::path("/var/log/locked.txt");
    osFileWriter writer(path.c_str(), "r+");
    // A flock belongs to one open of the file, not to the process. Two separate opens therefore
    // conflict here just as two programs would.
    osFileWriter other(path.c_str(), "r+");
    ASSERT_TRUE(writer.IsOpen() && other.IsOpen());
    {
        osFileLockGrabber grab(writer);
        // The non-blocking flag makes the attempt fail at once with EWOULDBLOCK; without it the
        // test would wait for a lock that it holds itself.
        EXPECT_NE(::flock(other.fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(other.fd, LOCK_EX | LOCK_NB), 0) << "released at the end of the scope";
    // Given back at once, so that the next part starts with the file unlocked.
    ASSERT_EQ(::flock(other.fd, LOCK_UN), 0);

    // A writer's own lock is the runs' lock file beside the file, not the
    // file itself, which any reader may lock.
    osFileWriter unbuffered;
    ASSERT_TRUE(unbuffered.OpenUnbuffered(path.c_str(), "a+"));
    ASSERT_TRUE(unbuffered.Lock());
    EXPECT_EQ(::flock(other.fd, LOCK_EX | LOCK_NB), 0) << "the file itself is not locked";
    ASSERT_EQ(::flock(other.fd, LOCK_UN), 0);
    // The writer's lock sits on a neighbour file named after the path with ".lock" added. A
    // descriptor opened for reading is enough to probe it with flock.
    const int lockFile = ::open((path + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lockFile, 0);
    EXPECT_NE(::flock(lockFile, LOCK_EX | LOCK_NB), 0);
    unbuffered.Close();
    EXPECT_FALSE(unbuffered.IsOpen());
    EXPECT_EQ(::flock(lockFile, LOCK_EX | LOCK_NB), 0) << "the close gives up the lock";
    ::close(lockFile);
}

TEST(osThreadLocker, IsRecursiveAndExcludesOtherThreads)
{
    osThreadLocker locker;
    ASSERT_EQ(locker.Lock(), 0);
    // The same thread takes a second level, so two unlocks are needed before another thread can
    // get in.
    ASSERT_TRUE(locker.TryLock());

    std::atomic<bool> acquired{false};
    std::thread other([&] {
        // Waits here until the main thread has given up both levels, and releases the lock when
        // the thread's function ends.
        osThreadLockerGrabber grab(locker);
        acquired = true;
    });
    locker.UnLock();
    // Gives the other thread time to get through if a single unlock were wrongly enough.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired) << "one level is still held";
    locker.UnLock();
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(osThreadLocker, UnlockingALockNotHeldReportsAnError)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer reports the unlock of a lock not held as a fault of its own, "
                    "which is the misuse this test makes on purpose";
#else
    osThreadLocker locker;
    EXPECT_NE(locker.UnLock(), 0) << "unlocking a lock never taken reports an error";
    ASSERT_EQ(locker.Lock(), 0);
    EXPECT_EQ(locker.UnLock(), 0);
    // One take and one release were balanced, so this further release has no level to give back.
    EXPECT_NE(locker.UnLock(), 0) << "unlocking past the last level reports an error";
#endif
}

TEST(StorTimeInfo, FieldsAndNames)
{
    StorTimeInfo time(true);
    // 2026-12-19 14:03:07 UTC, a Saturday, and 42,517 microseconds.
    time.SetTime(1797688987, 42517, -60, 1, true);
    EXPECT_EQ(time.year, 2026);
    EXPECT_STREQ(time.MonthAbbrev(), "Dec");
    EXPECT_STREQ(time.MonthStr(), "December");
    EXPECT_EQ(time.day, 19);
    EXPECT_STREQ(time.DayOfWeekAbbrev(), "Sat");
    EXPECT_STREQ(time.DayOfWeekStr(), "Saturday");
    // The hour stays that of UTC: the offset of -60 and the summer time flag are stored beside the
    // time and not applied to it.
    EXPECT_EQ(time.hour, 14);
    EXPECT_EQ(time.minute, 3);
    EXPECT_EQ(time.second, 7);
    // 42,517 microseconds are cut down to whole milliseconds, which gives 42.
    EXPECT_EQ(time.millisecond, 42);
    EXPECT_EQ(time.minutesWest, -60);
    EXPECT_TRUE(time.dst);

    // Months count from 0 to 11 and weekdays from 0 to 6, so 12 and 7 are the first values past
    // the end. These and negative values give question marks instead of a read outside the name
    // tables.
    time.month = 12;
    time.dayOfWeek = 7;
    EXPECT_STREQ(time.MonthAbbrev(), "???");
    EXPECT_STREQ(time.DayOfWeekAbbrev(), "???");
    time.month = -1;
    EXPECT_STREQ(time.MonthStr(), "???");
}

TEST(StorTimeInfo, ReadsTheSeamsWallClock)
{
    Sim::Environment sim;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The date does not move, so the month stays
    // 0, which is January.
    sim->advanceClock(3723 * 1000000ull); // 01:02:03 after the simulated epoch
    StorTimeInfo time(true);
    EXPECT_EQ(time.year, 2026);
    EXPECT_EQ(time.month, 0);
    EXPECT_EQ(time.hour, 1);
    EXPECT_EQ(time.minute, 2);
    EXPECT_EQ(time.second, 3);
}

TEST(OsUtil, MilliSleepWaitsThroughTheSeam)
{
    Sim::Environment sim;
    MilliSleep(0);
    EXPECT_EQ(sim->sleptMicroseconds(), 0u);
    // 1500 milliseconds arrive as 1,500,000 microseconds, while a wait of 0 adds nothing.
    MilliSleep(1500);
    EXPECT_EQ(sim->sleptMicroseconds(), 1500000u);
}

TEST(OsUtil, EndianSwapReversesInPlace)
{
    // An even length swaps all its bytes in pairs, an odd one leaves its middle byte in place, and
    // lengths of 1 and 0 change nothing.
    unsigned char four[] = {1, 2, 3, 4};
    unsigned char three[] = {1, 2, 3};
    unsigned char one[] = {9};
    StorEndianSwapBytes(four, 4);
    StorEndianSwapBytes(three, 3);
    StorEndianSwapBytes(one, 1);
    StorEndianSwapBytes(one, 0);
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(std::vector<int>(three, three + 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(one[0], 9);
}

} // namespace
