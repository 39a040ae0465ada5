/*
 * Exercises the Platform::Kernel interface, mostly against a simulated machine and in a few tests
 * against the real Linux kernel. Creating a Sim::Environment puts its kernel behind
 * Platform::current() and its root behind Platform::path(), so a test creates it before it uses
 * either. The test then sets the machine up through the environment with plain kernel paths, and
 * acts on it through the kernel with placed paths. Calls on a fake node end in the device object
 * registered for it, here mostly an EchoDevice. LinuxKernel objects are built directly and work
 * without an environment.
 */
#include "platform/Kernel.h"
#include "platform/LinuxKernel.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// A node that answers one ioctl by writing its request number back.
class EchoDevice : public Sim::Device {
public:
    // The device reports a failure through the error reference and -1, and the simulated kernel
    // hands that number to its caller as errno. For 0x1234 the argument must point to an unsigned
    // long, which receives 0x1235.
    int ioctl(unsigned long request, void* argument, int& error) override
    {
        if (request != 0x1234) {
            error = ENOTTY;
            return -1;
        }
        *static_cast<unsigned long*>(argument) = request + 1;
        return 0;
    }
    // The device keeps no position of its own: the offset comes from the kernel, which tracks it
    // for each read. At offset 4 a request for 4 bytes gives the 2 that are left, and at offset 6
    // it gives 0, the end of the data.
    ssize_t read(void* buffer, size_t length, off_t offset, int&) override
    {
        const std::string data = "abcdef";
        if (offset >= static_cast<off_t>(data.size()))
            return 0;
        // Offsets at or past the end have returned by now, so for offsets 0 to 5 the remainder
        // runs from 6 down to 1 and the subtraction does not wrap.
        const size_t n = std::min(length, data.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, data.data() + offset, n);
        return static_cast<ssize_t>(n);
    }
};

// Returns the first line without its newline, so a file holding "0x9005\n" compares equal to
// "0x9005". A file that does not open gives an empty string instead of an error.
std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(Seam, PathsArePlacedUnderTheSimulatedRoot)
{
    Sim::Environment sim;
    EXPECT_EQ(Platform::path("/sys/bus/pci"), sim->root() + "/sys/bus/pci");
    sim->addFile("/sys/bus/pci/devices/0000:01:00.0/vendor", "0x9005\n");
    EXPECT_EQ(readAll(Platform::path("/sys/bus/pci/devices/0000:01:00.0/vendor")), "0x9005");
}

// unrooted() gives back the kernel path path() placed, and leaves any
// other path as it is: one outside the root, or one that merely begins
// with the root's name.
TEST(Seam, APlacedPathGivesBackItsKernelPath)
{
    Sim::Environment sim;
    // The environment has to exist before the table is built, because its entries call
    // Platform::path(). The "less/sys" row continues the root's last name instead of starting a
    // new one, so a bare prefix comparison would wrongly shorten it.
    const std::string& root = sim->root();
    const struct {
        std::string placed;
        std::string kernel;
    } cases[] = {
        {Platform::path("/sys/devices/pci0000:00"), "/sys/devices/pci0000:00"},
        {root, "/"},
        {root + "/", "/"},
        {root + "less/sys", root + "less/sys"},
        {"/sys/devices", "/sys/devices"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::unrooted(c.placed), c.kernel) << c.placed;
}

// The host's name is the kernel's: a simulated machine's own, the real
// host's on Linux.
TEST(Seam, TheHostsNameIsTheKernels)
{
    Sim::Environment sim;
    std::string name;
    EXPECT_EQ(Platform::current().hostName(name), 0);
    EXPECT_EQ(name, Sim::Kernel::SimulatedHostName);
    sim->setHostName("rack-7");
    EXPECT_EQ(Platform::current().hostName(name), 0);
    EXPECT_EQ(name, "rack-7");

    // This kernel is asked directly, while the simulated one is still current, so the two answers
    // cannot be mixed up.
    Platform::LinuxKernel host;
    // The array is zeroed and one byte longer than the length passed, so even a name that fills
    // all 256 bytes ends in a zero.
    char expected[257] = {};
    ASSERT_EQ(::gethostname(expected, 256), 0);
    EXPECT_EQ(host.hostName(name), 0);
    EXPECT_EQ(name, expected);
}

TEST(Seam, EachEnvironmentHasItsOwnRoot)
{
    std::string first;
    {
        Sim::Environment sim;
        // A copy, not a reference: the string has to outlive the environment that the inner scope
        // destroys.
        first = sim->root();
        sim->addFile("/etc/mtab", "x");
        EXPECT_TRUE(sim->exists("/etc/mtab"));
    }
    Sim::Environment sim;
    EXPECT_NE(sim->root(), first);
    EXPECT_FALSE(sim->exists("/etc/mtab"));
}

TEST(Seam, IoctlOnAFakeNodeReachesItsDevice)
{
    Sim::Environment sim;
    sim->addNode("/dev/sg3", std::make_shared<EchoDevice>());
    Platform::Kernel& k = Platform::current();
    const int fd = k.open(Platform::path("/dev/sg3"), O_RDWR);
    // An ASSERT, since everything below needs a valid descriptor and would only add misleading
    // failures without one.
    ASSERT_GE(fd, 0);
    unsigned long value = 0;
    EXPECT_EQ(k.ioctl(fd, 0x1234, &value), 0);
    EXPECT_EQ(value, 0x1235u);
    EXPECT_EQ(k.ioctl(fd, 0x9999, &value), -1);
    EXPECT_EQ(errno, ENOTTY);

    char buffer[4] = {};
    EXPECT_EQ(k.read(fd, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // The first read took bytes 0 to 3, so this one starts at 4 and gets only "ef". The pread
    // after it names its own offset, 1, and gets "bc" wherever the position stands.
    EXPECT_EQ(k.read(fd, buffer, 4), 2); // the position moved on
    EXPECT_EQ(k.pread(fd, buffer, 2, 1), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");

    EXPECT_EQ(k.close(fd), 0);
    EXPECT_EQ(sim->openDescriptors(), 0u);
    EXPECT_EQ(k.ioctl(fd, 0x1234, &value), -1);
    EXPECT_EQ(errno, EBADF);

    // The record holds kernel paths without the simulated root, so the expected text is the same
    // whatever root this run was given.
    const auto calls = sim->calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "open");
    EXPECT_EQ(calls[0].path, "/dev/sg3");
    EXPECT_EQ(calls[1].what, "ioctl");
    EXPECT_EQ(calls[1].request, 0x1234u);
}

// Folders are made, listed and removed in the tree, by path and in a held
// folder; a folder that refuses new files refuses a new folder alike. A
// node's descriptor is no folder and no file to cut, and its offset moves
// as the reads after it show.
TEST(Seam, FoldersInTheTreeAndANodesOffset)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    const std::string var = Platform::path("/kept");
    ASSERT_EQ(k.makeFolder(var, 0755), 0);
    EXPECT_EQ(k.makeFolder(var, 0755), -1);
    EXPECT_EQ(errno, EEXIST);
    // The descriptor stands for the folder itself, and the calls ending in At, as well as
    // folderEntries, work relative to it.
    const int held = k.open(var, O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    EXPECT_EQ(k.makeFolderAt(held, "log", 0755), 0);
    sim->addFile("/kept/note", "n");
    std::vector<std::string> names;
    ASSERT_EQ(k.folderEntries(held, names), 0);
    // Sorted first, so that the comparison does not depend on the order in which the folder lists
    // its entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"log", "note"}));
    sim->refuseNewFiles("/kept", EACCES);
    EXPECT_EQ(k.makeFolderAt(held, "new", 0755), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(k.makeFolder(var + "/other", 0755), -1);
    EXPECT_EQ(errno, EACCES);
    // The existing name is checked before the refusal, so the error is EEXIST although the folder
    // still refuses new entries with EACCES.
    EXPECT_EQ(k.makeFolderAt(held, "log", 0755), -1);
    EXPECT_EQ(errno, EEXIST) << "a folder that is there is not a new one";
    // An error number of 0 lifts the refusal again.
    sim->refuseNewFiles("/kept", 0);
    EXPECT_EQ(k.removeFolderAt(held, "log"), 0);
    EXPECT_FALSE(sim->exists("/kept/log"));
    k.close(held);
    // "log" is gone by now but "note" is still inside, which is enough to keep the folder from
    // being removed.
    EXPECT_EQ(k.removeFolder(var), -1);
    EXPECT_EQ(errno, ENOTEMPTY);

    sim->addNode("/dev/sg3", std::make_shared<EchoDevice>());
    const int fd = k.open(Platform::path("/dev/sg3"), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(k.folderEntries(fd, names), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(k.truncate(fd, 0), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(k.seek(fd, 2, SEEK_SET), 2);
    // Counted from the current position: 2 + 1 = 3. The read of 4 bytes then gets the 3 that are
    // left, "def", and leaves the position at 6.
    EXPECT_EQ(k.seek(fd, 1, SEEK_CUR), 3);
    char buffer[4] = {};
    EXPECT_EQ(k.read(fd, buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_EQ(k.seek(fd, 0, SEEK_END), -1);
    EXPECT_EQ(errno, EINVAL);
    // From position 6 this would lead to -3, and a position below zero is refused.
    EXPECT_EQ(k.seek(fd, -9, SEEK_CUR), -1);
    EXPECT_EQ(errno, EINVAL);
    k.close(fd);
}

TEST(Seam, MissingNodesAndRefusedOpensFailLikeTheKernel)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    EXPECT_EQ(k.open(Platform::path("/dev/sg9"), O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);

    sim->addNode("/dev/sg1", std::make_shared<EchoDevice>());
    // The node exists, so without this setting the open would succeed; the error given here takes
    // precedence over the device.
    sim->failOpen("/dev/sg1", EACCES);
    EXPECT_EQ(k.open(Platform::path("/dev/sg1"), O_RDWR), -1);
    EXPECT_EQ(errno, EACCES);
}

TEST(Seam, ARemovedNodeOrFolderNoLongerOpens)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    // The names are near misses on purpose: /dev/sg10 begins with /dev/sg1, and /dev/cciss0 begins
    // with the folder name /dev/cciss. A removal that compared only the leading text would take
    // them along.
    for (const char* node : {"/dev/cciss/c0d0", "/dev/cciss/c0d1", "/dev/cciss0", "/dev/sg1", "/dev/sg10"})
        sim->addNode(node, std::make_shared<EchoDevice>());
    // Asks for a descriptor from the simulated range, not just one that is not negative. Only a
    // successful open is followed by a close, so after a false result errno is still the one the
    // open left.
    auto opens = [&](const char* node) {
        const int fd = k.open(Platform::path(node), O_RDWR);
        if (fd >= 0)
            k.close(fd);
        return fd >= Sim::Kernel::FirstDescriptor;
    };
    ASSERT_TRUE(opens("/dev/cciss/c0d0"));

    sim->removePath("/dev/sg1");
    EXPECT_FALSE(opens("/dev/sg1"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(opens("/dev/sg10")); // a longer name is another node

    sim->removePath("/dev/cciss/"); // the folder takes its nodes along
    EXPECT_FALSE(opens("/dev/cciss/c0d0"));
    EXPECT_FALSE(opens("/dev/cciss/c0d1"));
    EXPECT_TRUE(opens("/dev/cciss0"));

    sim->addNode("/dev/cciss/c0d0", std::make_shared<EchoDevice>()); // put back, it opens again
    EXPECT_TRUE(opens("/dev/cciss/c0d0"));
}

TEST(Seam, MknodForARegisteredNumberOpensToItsDevice)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    const dev_t number = makedev(250, 0);
    // The device is registered by number alone and has no path yet. The mknod below creates the
    // path, and opening it finds the device through the number stored in the node.
    sim->addCharacterDevice(number, std::make_shared<EchoDevice>());

    const std::string node = Platform::path("/dev/aac0");
    ASSERT_EQ(k.mknod(node, S_IFCHR | 0600, number), 0);
    EXPECT_EQ(k.mknod(node, S_IFCHR | 0600, number), -1);
    EXPECT_EQ(errno, EEXIST);

    struct stat info {};
    ASSERT_EQ(k.stat(node, info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, number);

    const int fd = k.open(node, O_RDWR);
    unsigned long value = 0;
    EXPECT_EQ(k.ioctl(fd, 0x1234, &value), 0);
    k.close(fd);

    ASSERT_EQ(k.unlink(node), 0);
    EXPECT_EQ(k.open(node, O_RDWR), -1);
}

// A file of the simulated machine is written whole or refused with its
// path and the file system's reason: a full disk may take the bytes into
// a buffer and refuse them only as the file is closed. The process's
// file-size limit (with its signal ignored) stands in for the full disk.
TEST(Seam, AMachineFileNotWrittenWholeIsRefusedByPath)
{
    Sim::Environment sim;
    // The file-size limit and the ignored signal apply to a whole process, so they are set in a
    // child and the other tests keep theirs. The child reports through its exit code: 0 for the
    // expected refusal, 3 for a failed setup, 4 for a wrong error or a missing path, 5 for no
    // refusal.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Four bytes let "1\n" through with its 2 bytes and stop the 21 bytes of the second file.
        const rlimit limit{4, 4};
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which
        // is the error the child looks for.
        if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        sim->addFile("/sys/fits", "1\n");
        try {
            sim->addFile("/sys/class/too-long", "more than four bytes\n");
        }
        catch (const std::system_error& refused) {
            // The child leaves through _exit, which runs no destructors, so its copy of the
            // environment is not torn down while the parent still uses the tree.
            const std::string said = refused.what();
            ::_exit(refused.code().value() == EFBIG && said.find("/sys/class/too-long") != std::string::npos ? 0 : 4);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself, so WIFEXITED is tested
    // first; a child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child wrote this file, and the parent can read it because the simulated tree lies in the
    // real file system, not in the memory of either process.
    EXPECT_EQ(sim->readFile("/sys/fits"), "1\n");
}

TEST(Seam, SleepsMoveTheVirtualClockWithoutWaiting)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    const uint64_t before = k.monotonicMicroseconds();
    const std::time_t wall = k.wallClock();
    for (int i = 0; i < 60; ++i)
        Platform::sleepMilliseconds(2000); // a full BMIC retry budget
    // 60 sleeps of 2000 ms make 120 s: 120,000,000 on the microsecond clock and 120 on the wall
    // clock, which counts seconds. Both must move by the same time.
    EXPECT_EQ(k.monotonicMicroseconds() - before, 120000000u);
    EXPECT_EQ(k.wallClock() - wall, 120);
    EXPECT_EQ(sim->sleptMicroseconds(), 120000000u);
}

// While a thread the program started runs, the virtual clock moves only
// when that thread is quiet: a poll for its answer makes as many sleeps
// as the answer takes on the virtual clock, however long the thread takes
// in real time to give it.
TEST(Seam, APollForAStartedThreadSleepsAsOftenHoweverFastTheThreadRuns)
{
    struct Answer {
        // Atomic because the started thread sets it while the test's thread polls it. The work
        // field is written before the thread starts and only read afterwards, so it needs no such
        // care.
        std::atomic<bool> given{false};
        std::chrono::milliseconds work;
    };
    struct PollCase {
        const char* name;
        std::chrono::milliseconds work;
    } const cases[] = {
        {"at once", std::chrono::milliseconds(0)},
        {"after real work", std::chrono::milliseconds(30)},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case starts the virtual clock at zero, which is why the end
        // time below can be compared as an absolute 30000.
        Sim::Environment sim;
        Platform::Kernel& k = Platform::current();
        Answer answer;
        answer.work = c.work;
        pthread_t thread;
        ASSERT_EQ(0, k.startThread(
                         thread,
                         [](void* context) -> void* {
                             auto& answer = *static_cast<Answer*>(context);
                             Platform::sleepMilliseconds(30);
                             // Spins on the real clock, which the virtual one does not follow.
                             // This keeps the thread busy after its sleep and before it answers.
                             const auto until = std::chrono::steady_clock::now() + answer.work;
                             while (std::chrono::steady_clock::now() < until) {
                             }
                             answer.given = true;
                             return nullptr;
                         },
                         &answer));
        EXPECT_EQ(1u, sim->runningThreads());
        unsigned polls = 0;
        // The polls end at 10, 20 and 30 ms of virtual time and the thread's own sleep ends at 30,
        // so the answer is there after the third. A fourth poll would mean that the clock had
        // moved on while the thread was still working.
        while (!answer.given) {
            Platform::sleepMilliseconds(10);
            ++polls;
        }
        EXPECT_EQ(polls, 3u);
        EXPECT_EQ(k.monotonicMicroseconds(), 30000u);
        // The thread holds a pointer to the local answer, so it must have ended before this
        // round's variables go away.
        ASSERT_EQ(0, pthread_join(thread, nullptr));
        EXPECT_EQ(0u, sim->runningThreads());
    }
}

// A started thread waiting for a lock the sleeper holds is quiet: the
// sleeps go on at once. A refused start leaves no thread counted, and
// without a thread sleeps are instant.
TEST(Seam, AThreadWaitingForALockHoldsNoSleepAndARefusedStartIsNoThread)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    std::mutex held;
    // Taken before the thread starts, so that the thread is certain to block on it for as long as
    // the sleeps below run.
    held.lock();
    pthread_t thread;
    ASSERT_EQ(0, k.startThread(
                     thread,
                     [](void* lock) -> void* {
                         std::lock_guard<std::mutex> taken(*static_cast<std::mutex*>(lock));
                         return nullptr;
                     },
                     &held));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i)
        Platform::sleepMilliseconds(10);
    // The 100 sleeps add up to 1 s of virtual time, but in real time they must finish within the
    // clock's patience, which shows that none of them waited for the blocked thread.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(Sim::VirtualClock::PatienceMilliseconds));
    EXPECT_EQ(k.monotonicMicroseconds(), 1000000u);
    // Must come before the join: the thread ends only once it gets the lock, so joining first
    // would hang.
    held.unlock();
    ASSERT_EQ(0, pthread_join(thread, nullptr));
    EXPECT_EQ(0u, sim->runningThreads());

    sim->failThreadStart(EAGAIN);
    // The error is the return value itself, as with pthread_create, so errno is not consulted.
    EXPECT_EQ(EAGAIN, k.startThread(thread, [](void*) -> void* { return nullptr; }, nullptr));
    EXPECT_EQ(0u, sim->runningThreads());

    // The clock already stands at 1 s from the sleeps above, so this part measures a difference.
    const uint64_t before = k.monotonicMicroseconds();
    for (int i = 0; i < 60; ++i)
        Platform::sleepMilliseconds(2000);
    EXPECT_EQ(120000000u, k.monotonicMicroseconds() - before);
}

TEST(Seam, PhysicalMemoryAndLibrariesComeFromTheModel)
{
    Sim::Environment sim;
    Platform::Kernel& k = Platform::current();
    // Six bytes cover 0xF0000 to 0xF0005. Three bytes from 0xF0001 fit, while three from 0xF0004
    // would need 0xF0006, and the read is refused instead of being cut short.
    sim->setPhysicalMemory(0xF0000, {'_', 'S', 'M', '_', 1, 2});
    unsigned char bytes[3] = {};
    EXPECT_TRUE(k.readPhysicalMemory(0xF0001, bytes, 3));
    EXPECT_EQ(bytes[0], 'S');
    EXPECT_FALSE(k.readPhysicalMemory(0xF0004, bytes, 3)); // runs past the image
    EXPECT_FALSE(k.readPhysicalMemory(0x1000, bytes, 1));

    EXPECT_FALSE(k.sharedLibraryPresent("/usr/lib64/libx.so"));
    sim->addSharedLibrary("/usr/lib64/libx.so");
    EXPECT_TRUE(k.sharedLibraryPresent("/usr/lib64/libx.so"));
}

TEST(Seam, LinuxKernelReadsRealFilesAndKeepsTheEmptyRoot)
{
    Platform::LinuxKernel real;
    EXPECT_EQ(real.root(), "");
    TestSupport::ScratchDir scratch;
    const std::string file = scratch.write("seam.bin", "xyz");
    const char* name = file.c_str();

    const int fd = real.open(name, O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[3];
    EXPECT_EQ(real.pread(fd, buffer, 3, 0), 3);
    EXPECT_EQ(real.ioctl(fd, 0x1234, nullptr), -1); // a file has no such ioctl
    EXPECT_EQ(real.close(fd), 0);
    struct stat info {};
    EXPECT_EQ(real.lstat(name, info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(real.access(name, R_OK | W_OK), 0);
    EXPECT_EQ(real.unlink(name), 0);
    EXPECT_EQ(real.access(name, F_OK), -1);
    EXPECT_EQ(errno, ENOENT);

    const uint64_t t0 = real.monotonicMicroseconds();
    real.sleepMicroseconds(1000);
    // A real sleep may take longer than asked, so only the lower bound is checked, unlike the
    // exact sums on the virtual clock.
    EXPECT_GE(real.monotonicMicroseconds() - t0, 1000u);
    EXPECT_FALSE(real.sharedLibraryPresent("/nonexistent/libnothing.so"));
}

} // namespace

namespace {

TEST(Seam, LinuxAnswersTheProcessUserAndTheSimulatorRootUnlessSet)
{
    Platform::LinuxKernel host;
    // The expected value is taken from the running process, so the test passes for root and for
    // ordinary users alike.
    EXPECT_EQ(host.effectiveUserId(), ::geteuid());

    Sim::Environment sim;
    // User 0 is what a new simulated machine answers, whoever runs the test, until a test sets
    // another.
    EXPECT_EQ(Platform::current().effectiveUserId(), 0u);
    sim->setEffectiveUserId(1000);
    EXPECT_EQ(Platform::current().effectiveUserId(), 1000u);
}

} // namespace
