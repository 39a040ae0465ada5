#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A node whose bytes only the simulated kernel holds.
class TextDevice : public Sim::Device {
public:
    ssize_t read(void* buffer, size_t length, off_t offset, int&) override
    {
        const std::string data = "first line\nsecond line\n";
        if (offset >= static_cast<off_t>(data.size()))
            return 0;
        const size_t n = std::min(length, data.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, data.data() + offset, n);
        return static_cast<ssize_t>(n);
    }
};

// A reader opened through the kernel reads what that kernel holds, and one
// that cannot be opened says why.
TEST(KernelStreams, AReaderReadsWhatTheKernelHolds)
{
    Sim::Environment sim;
    sim->addNode("/dev/text0", std::make_shared<TextDevice>());
    std::FILE* in = Platform::openStream(Platform::path("/dev/text0"), "r");
    ASSERT_NE(in, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "first line\n");
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "second line\n");
    EXPECT_EQ(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_TRUE(std::feof(in));
    EXPECT_EQ(std::fclose(in), 0);
    EXPECT_EQ(sim->openDescriptors(), 0u);

    errno = 0;
    EXPECT_EQ(Platform::openStream(Platform::path("/tmp/no-such-file"), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(Platform::openStream(Platform::path("/dev/text0"), "w"), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

// A stream's writes reach the kernel it was opened on: a disk without room
// fails the stream when its buffer goes out, at fflush or at fclose, with
// the kernel's own error; what fits is written and seeks go through too.
TEST(KernelStreams, AStreamOnAFullDiskFailsWithTheKernelsError)
{
    Sim::Environment sim;
    const std::string folder = Platform::path("/tmp/");
    for (const bool flushFirst : {true, false}) {
        SCOPED_TRACE(flushFirst ? "at fflush" : "at fclose");
        const std::string path = folder + (flushFirst ? "flushed.txt" : "closed.txt");
        TestSupport::FullDiskKernel full(sim.kernel(), folder, 4);
        Sim::KernelOverride onFullDisk(full);
        const int fd = Platform::current().open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        std::FILE* out = Platform::descriptorStream(fd, "wb");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Platform::streamDescriptor(out), fd);
        EXPECT_GE(std::fputs("more than four bytes", out), 0);
        if (flushFirst) {
            errno = 0;
            EXPECT_EQ(std::fflush(out), EOF);
            EXPECT_EQ(errno, ENOSPC);
            EXPECT_TRUE(std::ferror(out));
            std::fclose(out);
        } else {
            errno = 0;
            EXPECT_EQ(std::fclose(out), EOF);
            EXPECT_EQ(errno, ENOSPC);
        }
        std::ifstream written(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << written.rdbuf();
        EXPECT_EQ(bytes.str(), "more");
    }
    EXPECT_EQ(sim->openDescriptors(), 0u);

    const std::string path = folder + "seeked.txt";
    const int fd = Platform::current().open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::FILE* stream = Platform::descriptorStream(fd, "w+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(std::fputs("abcdef", stream), 0);
    EXPECT_EQ(std::fseek(stream, 2, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(stream), 'c');
    EXPECT_EQ(std::ftell(stream), 3);
    EXPECT_EQ(std::fclose(stream), 0);
}

// A FIFO is opened without waiting for a writer: one no one writes to
// reads as empty at once; one a writer holds is read as a pipe, each read
// waiting for its data. (An open that waited is let go by a writer, and
// fails the test.)
TEST(KernelStreams, AFifoIsOpenedWithoutWaitingAndReadAsAPipe)
{
    Sim::Environment sim;
    TestSupport::ScratchDir scratch;
    const std::string fifo = scratch.path("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::future<std::FILE*> opening =
        std::async(std::launch::async, [&fifo] { return Platform::openStream(fifo, "r"); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waited for a writer";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    std::FILE* unwritten = opening.get();
    ASSERT_NE(unwritten, nullptr);
    char line[64] = {};
    EXPECT_EQ(std::fgets(line, sizeof line, unwritten), nullptr);
    EXPECT_TRUE(std::feof(unwritten));
    EXPECT_EQ(std::fclose(unwritten), 0);

    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::FILE* written = Platform::openStream(fifo, "r");
    ASSERT_NE(written, nullptr);
    std::thread late([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(10, ::write(writer, "late line\n", 10));
        ::close(writer);
    });
    EXPECT_NE(std::fgets(line, sizeof line, written), nullptr);
    EXPECT_STREQ(line, "late line\n");
    late.join();
    EXPECT_EQ(std::fgets(line, sizeof line, written), nullptr);
    EXPECT_EQ(std::fclose(written), 0);
}

} // namespace
