// Reading the small text files of sysfs and procfs: how much of a file a
// limit lets through, the first line, and files that cannot be read, all
// through the kernel the platform gives.
#include "fsaapi/os/services/FauxTextFile.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The letters repeat every 26 characters, which does not divide 4096, so a block of that size read
// twice or left out would change the text.
std::string numbered(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

TEST(OsTextFile, ReadsUpToTheLimitAcrossPieces)
{
    Sim::Environment sim;
    const std::string contents = numbered(10000);
    sim->addFile("/proc/devices", contents);
    struct Case {
        size_t limit;
        size_t expected;
    };
    // The limits lie on both sides of 4096 and of the file's length. A limit of 0 is still a
    // successful read, of nothing.
    const Case cases[] = {{65536, 10000}, {10000, 10000}, {4097, 4097}, {4096, 4096}, {10, 10}, {0, 0}};
    for (const Case& c : cases) {
        // The old content must be replaced, not added to, and with a limit of 0 it must be
        // cleared.
        std::string text = "left over";
        ASSERT_TRUE(faux_ReadTextFile(Platform::path("/proc/devices"), c.limit, text)) << c.limit;
        EXPECT_EQ(text, contents.substr(0, c.expected)) << "limit " << c.limit;
    }
}

TEST(OsTextFile, FirstLineAndEmptyFile)
{
    Sim::Environment sim;
    sim->addFile("/sys/class/scsi_host/host3/proc_name", "aacraid\nsecond\n");
    // An empty file counts as read, with an empty line. That differs from a file that cannot be
    // opened.
    sim->addFile("/sys/class/scsi_host/host4/proc_name", "");
    std::string line;
    ASSERT_TRUE(faux_ReadFirstLine(Platform::path("/sys/class/scsi_host/host3/proc_name"), 80, line));
    EXPECT_EQ(line, "aacraid");
    ASSERT_TRUE(faux_ReadFirstLine(Platform::path("/sys/class/scsi_host/host4/proc_name"), 80, line));
    EXPECT_EQ(line, "");
}

TEST(OsTextFile, FileTheKernelDoesNotOpenIsNotRead)
{
    Sim::Environment sim;
    sim->addFile("/sys/class/scsi_device/3:1:0:0/device/generic/dev", "21:4\n");
    std::string text;
    // Target 9 has no entry, so the open fails for want of a file.
    EXPECT_FALSE(faux_ReadTextFile(Platform::path("/sys/class/scsi_device/3:1:9:0/device/generic/dev"), 10, text));
    sim->failOpen("/sys/class/scsi_device/3:1:0:0/device/generic/dev", EACCES);
    EXPECT_FALSE(faux_ReadTextFile(Platform::path("/sys/class/scsi_device/3:1:0:0/device/generic/dev"), 10, text))
        << "the read goes through the platform's kernel, which refuses the open";
    // Error 0 lifts the refusal. The same path then reads normally, which shows that the refusal
    // alone caused the failure.
    sim->failOpen("/sys/class/scsi_device/3:1:0:0/device/generic/dev", 0);
    ASSERT_TRUE(faux_ReadTextFile(Platform::path("/sys/class/scsi_device/3:1:0:0/device/generic/dev"), 10, text));
    EXPECT_EQ(text, "21:4\n");
}

} // namespace
