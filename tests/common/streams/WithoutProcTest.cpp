// The files the program writes on a kernel without /proc, which opens no
// descriptor again and names none: a file found is opened again through
// its name, and only while the name still leads to it; its full path is
// the kernel's resolution of the name, and a log is still locked, read and
// replaced in the file its name leads to.
#include "common/streams/LockedFile.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/ReplacedFile.h"
#include "platform/Kernel.h"
#include "tests/common/FileFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

class WithoutProcTest : public FileFixture {
protected:
    void SetUp() override { sim->unmountProc(); }
};

TEST_F(WithoutProcTest, ALogIsLockedReadAndReplacedWhereItsNameLeads)
{
    write(file("real.log"), "before\n");
    ASSERT_EQ(::symlink("real.log", file("link.log").c_str()), 0);
    for (const char* name : {"real.log", "link.log"}) {
        SCOPED_TRACE(name);
        Common::LockedFile log(file(name), 0666, Common::LockedFile::Existing);
        ASSERT_TRUE(log.isOpen()) << log.error();
        EXPECT_EQ(log.resolvedPath(), file("real.log"));
        std::string was;
        ASSERT_TRUE(log.read(was, 1024));
        EXPECT_EQ(was, "before\n");
        Common::ReplacedFile next(log, 0666);
        ASSERT_TRUE(next.isOpen()) << next.error();
        ASSERT_TRUE(next.write("before\n"));
        ASSERT_TRUE(next.finish() && next.commit()) << next.error();
    }
    EXPECT_EQ(read(file("real.log")), "before\n");
    struct stat link {};
    ASSERT_EQ(::lstat(file("link.log").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));

    // A file written from the start through its link is emptied, and only
    // once it is known to be the file found.
    int error = 0;
    const int fd = Common::openNamedFileForWriting(file("link.log"), Common::Writing::FromStart, error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_EQ(Platform::current().write(fd, "after\n", 6), 6);
    Platform::current().close(fd);
    EXPECT_EQ(read(file("real.log")), "after\n");

    // A file replaced through a link into another folder is replaced in
    // that folder, found by its parents, and the link stays.
    ASSERT_EQ(::mkdir(file("kept").c_str(), 0755), 0);
    write(file("kept/in.log"), "before\n");
    ASSERT_EQ(::symlink("kept/in.log", file("away.log").c_str()), 0);
    Common::ReplacedFile away(file("away.log"));
    ASSERT_TRUE(away.isOpen()) << away.error();
    ASSERT_TRUE(away.write("replaced\n") && away.finish() && away.commit()) << away.error();
    EXPECT_EQ(read(file("kept/in.log")), "replaced\n");
    ASSERT_EQ(::lstat(file("away.log").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));

    // A missing log is made, and named by its folder's resolved name.
    Common::LockedFile made(file("new.log"), 0666, Common::LockedFile::MadeWhenMissing);
    ASSERT_TRUE(made.isOpen()) << made.error();
    EXPECT_EQ(made.resolvedPath(), file("new.log"));
}

TEST_F(WithoutProcTest, ANameGivenToAnotherFileSinceIsRefusedUnopened)
{
    const struct {
        const char* what;
        void (*replace)(const std::string& path);
    } cases[] = {
        {"another file", [](const std::string& path) { write(path, "other\n"); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"nothing", [](const std::string&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("found.log");
        write(path, "found\n");
        const Common::NamedFile named(path);
        ASSERT_EQ(named.found(), Common::NamedFile::Found::File);
        ASSERT_EQ(::unlink(path.c_str()), 0);
        c.replace(path);
        errno = 0;
        EXPECT_EQ(named.open(O_RDONLY | O_NONBLOCK | O_CLOEXEC), -1);
        EXPECT_EQ(errno, ESTALE);
        EXPECT_TRUE(named.resolvedPath().empty());
        ::unlink(path.c_str());
    }
}

} // namespace
