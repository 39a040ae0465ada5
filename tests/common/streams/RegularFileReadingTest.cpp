// A name given for a file read whole opens only a regular file: the kernel
// follows a link to one; a FIFO (holding bytes or with no writer at all), a
// folder, a device node and a link to nothing are refused with their
// reason, without waiting, and none of them is opened or read.
#include "common/streams/RegularFileReading.h"

#include "platform/Kernel.h"
#include "tests/common/FileFixture.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

class RegularFileReadingTest : public FileFixture {};

TEST_F(RegularFileReadingTest, ARegularFileIsReadThroughALinkTheKernelFollows)
{
    write(file("image.bin"), "IMAGE");
    ASSERT_EQ(0, ::symlink("image.bin", file("link.bin").c_str()));
    for (const std::string& name : {file("image.bin"), file("link.bin")}) {
        SCOPED_TRACE(name);
        int error = -1;
        std::FILE* stream = Common::openRegularStream(name, error);
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(0, error);
        char text[16] = {};
        EXPECT_EQ(5u, std::fread(text, 1, sizeof text, stream));
        EXPECT_STREQ("IMAGE", text);
        EXPECT_EQ(0, std::fclose(stream));
    }
    EXPECT_EQ(0u, sim->openDescriptors());
}

TEST_F(RegularFileReadingTest, ANameForNoRegularFileIsRefusedUnopenedWithItsReason)
{
    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".bin");
    ASSERT_TRUE(names.made());
    const std::string unwritten = file("unwritten.bin");
    ASSERT_EQ(0, ::mkfifo(unwritten.c_str(), 0600));
    std::vector<TestSupport::RefusedNames::Name> cases = names.all();
    cases.push_back({unwritten, EINVAL}); // a FIFO no one ever opens for writing
    for (auto& c : cases) {
        if (c.error == ENOLINK)
            c.error = ENOENT; // for a reader, a link to nothing names no file
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_EQ(-1, Common::openRegularFile(c.path, error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(Common::noRegularFile(error), c.error != ENOENT);
    }
    EXPECT_EQ("", names.untouched());
    EXPECT_EQ(0u, sim->openDescriptors());
    EXPECT_EQ("The file " + unwritten + " is not read: it is no regular file (a device, a pipe or a socket).",
              Common::unreadFileText(unwritten, EINVAL));
}

} // namespace
