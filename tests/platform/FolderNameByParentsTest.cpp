// A folder held open is named without /proc by climbing its parents: the
// name the kernel resolves it by, whatever link led to it, "/" for the
// root, and none for a file or a folder taken away.
#include "platform/FolderNameByParents.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string resolved(const std::string& path)
{
    char name[PATH_MAX];
    return ::realpath(path.c_str(), name) != nullptr ? std::string(name) : std::string();
}

TEST(FolderNameByParents, NamesAFolderAsTheKernelResolvesIt)
{
    TestSupport::ScratchDir scratch;
    ASSERT_EQ(::mkdir(scratch.path("a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(scratch.path("a/b").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("a/b", scratch.path("link").c_str()), 0);
    for (const std::string& opened : {scratch.path("a/b"), scratch.path("link"), std::string("/")}) {
        SCOPED_TRACE(opened);
        const int fd = ::open(opened.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(Platform::folderNameByParents(fd), resolved(opened));
        ::close(fd);
    }

    const int file = ::open(scratch.write("file", "x").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    errno = 0;
    EXPECT_EQ(Platform::folderNameByParents(file), "");
    EXPECT_EQ(errno, ENOTDIR);
    ::close(file);

    const int gone = ::open(scratch.path("a/b").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(gone, 0);
    ASSERT_EQ(::rmdir(scratch.path("a/b").c_str()), 0);
    EXPECT_EQ(Platform::folderNameByParents(gone), "");
    ::close(gone);
}

} // namespace
