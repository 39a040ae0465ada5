// A file put in place only once written whole: on a disk that fills up
// (written directly or through its stdio stream) the old file keeps its
// name and bytes and nothing is left beside it; a whole file replaces it
// with the old one's owner, group and mode (a new one no wider than
// asked); and any number of writers of one path at once, in one process
// or in several, each place a whole file of their own or fail, and remove
// nothing of another's.
#include "common/streams/ReplacedFile.h"

#include "simulator/kernel/KernelOverride.h"
#include "tests/common/FileFixture.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class ReplacedFileTest : public FileFixture {};

TEST_F(ReplacedFileTest, AFileCutShortKeepsTheOldOneAndLeavesNothingBeside)
{
    const std::string text(20000, 'x');
    struct Case {
        const char* what;
        size_t room;
        std::function<void(Common::ReplacedFile&)> writeAll;
    } const cases[] = {
        {"written directly", 1000, [&](Common::ReplacedFile& f) { f.write(text); }},
        {"written in pieces, the last one not fitting", 19999,
         [&](Common::ReplacedFile& f) {
             for (size_t at = 0; at < text.size(); at += 5000)
                 f.write(text.substr(at, 5000));
         }},
        {"through the stream, cut inside its buffer", 100,
         [&](Common::ReplacedFile& f) { std::fputs(text.c_str(), f.stream()); }},
        {"through the stream, failing only when flushed", 10,
         [&](Common::ReplacedFile& f) { std::fputs("a short text", f.stream()); }},
        {"no room at all", 0, [&](Common::ReplacedFile& f) { f.write("y", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("saved.txt");
        write(path, "the previous save\n");
        TestSupport::FullDiskKernel full(sim.kernel(), sim->root() + "/tmp/", c.room);
        Sim::KernelOverride onFullDisk(full);
        Common::ReplacedFile saved(path);
        ASSERT_TRUE(saved.isOpen());
        c.writeAll(saved);
        EXPECT_FALSE(saved.commit());
        EXPECT_EQ(saved.error(), ENOSPC);
        EXPECT_EQ(read(path), "the previous save\n");
        EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{});
    }
}

TEST_F(ReplacedFileTest, ANewFileTakesTheNameNoWiderThanAsked)
{
    const std::string path = file("saved.txt");
    // Left by a writer that was killed: never opened, emptied or removed.
    write(path + ".new", "left by a run that was killed");
    {
        Common::ReplacedFile saved(path, 0600);
        EXPECT_TRUE(saved.write("new "));
        std::fputs("text\n", saved.stream());
        EXPECT_TRUE(saved.commit());
        EXPECT_EQ(saved.error(), 0);
    }
    EXPECT_EQ(read(path), "new text\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(read(path + ".new"), "left by a run that was killed");
    EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{"saved.txt.new"});

    // A file given up (not committed) leaves the old one alone.
    {
        Common::ReplacedFile abandoned(path);
        abandoned.write("half");
    }
    EXPECT_EQ(read(path), "new text\n");
    EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{"saved.txt.new"});

    // A folder that is not there: nothing opens, commit fails with its errno.
    Common::ReplacedFile nowhere(file("no/such/folder/x"));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_EQ(nowhere.stream(), nullptr);
    EXPECT_FALSE(nowhere.write("x"));
    EXPECT_FALSE(nowhere.commit());
    EXPECT_EQ(nowhere.error(), ENOENT);

    // A name too long to take a mark of its own: the file is made under
    // a short name in the same folder.
    const std::string longest = file(std::string(255, 'n'));
    Common::ReplacedFile named(longest);
    EXPECT_TRUE(named.write("whole"));
    EXPECT_TRUE(named.commit());
    EXPECT_EQ(read(longest), "whole");
    EXPECT_EQ(TestSupport::leftBeside(longest), std::vector<std::string>{});
}

// The replaced file's owner, group and mode stay, whatever the writer
// asked for a new file; another name linked to the old file keeps the old
// contents whole.
TEST_F(ReplacedFileTest, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made by the administrator only";
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } const cases[] = {
        {"another user's private file", 1234, 5678, 0600},
        {"a file its group writes", 0, 4321, 0664},
        {"a file all may read", 2000, 0, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("kept.txt");
        const std::string linked = file("linked.txt");
        write(path, "old contents\n");
        ::unlink(linked.c_str());
        ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        Common::ReplacedFile saved(path, 0666);
        EXPECT_TRUE(saved.write("new contents\n"));
        ASSERT_TRUE(saved.commit());
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(read(path), "new contents\n");
        EXPECT_EQ(read(linked), "old contents\n");
    }
}

// Writers of one path in one process: each has a file of its own, one
// that gives up removes only its own, and each that commits places its
// whole file (the last one stays).
TEST_F(ReplacedFileTest, WritersOfOnePathKeepToTheirOwnFiles)
{
    const std::string path = file("shared.txt");
    write(path, "before\n");
    Common::ReplacedFile first(path);
    Common::ReplacedFile second(path);
    {
        Common::ReplacedFile third(path);
        ASSERT_TRUE(first.isOpen() && second.isOpen() && third.isOpen());
        EXPECT_EQ(TestSupport::leftBeside(path).size(), 3u);
        third.write("given up\n");
    }
    EXPECT_TRUE(first.write("first\n"));
    EXPECT_TRUE(second.write("second\n"));
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(read(path), "second\n");
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(read(path), "first\n");
    EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{});
}

// The files writers at work make are known for what they are, so that a
// reader gathering a folder leaves them out; no other name is taken for one.
TEST_F(ReplacedFileTest, AWritersUnfinishedFileIsKnownByItsName)
{
    const std::string path = file("gathered.log");
    Common::ReplacedFile writing(path);
    ASSERT_TRUE(writing.isOpen());
    const std::vector<std::string> made = TestSupport::leftBeside(path);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Common::isUnfinishedReplacedFile(made.front())) << made.front();
    EXPECT_TRUE(Common::isUnfinishedReplacedFile(path + made.front().substr(made.front().rfind(".new-"))));
    const struct {
        const char* name;
        bool unfinished;
    } cases[] = {
        {"gathered.log", false},        {"gathered.log.new", false},      {"gathered.log.new-12", false},
        {"gathered.log.new-12-", false}, {"gathered.log.new--3", false},   {"gathered.log.new-1x-3", false},
        {"gathered.new-1-2.log", false}, {"/var/log/a.new-7-0/b", false}, {"gathered.log.new-12-3", true},
        {".new-4-0", true},              {"/var/log/q.txt.new-99-100", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.unfinished, Common::isUnfinishedReplacedFile(c.name)) << c.name;
}

// Writers in processes of their own, started at once and writing in small
// pieces so that their files are made, filled and moved in between one
// another's: every commit succeeds, and the file left is one writer's
// whole file.
TEST_F(ReplacedFileTest, ProcessesWritingOnePathAtOnceLeaveOneWholeFile)
{
    const std::string path = file("shared.txt");
    write(path, "before\n");
    constexpr int Writers = 16;
    constexpr size_t Pieces = 64;
    constexpr size_t Piece = 1024;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < Writers; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            if (::read(start[0], &go, 1) < 0)
                ::_exit(3);
            Common::ReplacedFile mine(path);
            const std::string piece(Piece, static_cast<char>('a' + w));
            for (size_t p = 0; p < Pieces; ++p) {
                if (!mine.write(piece))
                    ::_exit(2);
                ::sched_yield();
            }
            ::_exit(mine.commit() ? 0 : 1);
        }
        writers.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]); // every writer starts now
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string left = read(path);
    ASSERT_EQ(left.size(), Pieces * Piece);
    EXPECT_EQ(left, std::string(left.size(), left[0])) << "one writer's file, whole";
    EXPECT_EQ(TestSupport::leftBeside(path), std::vector<std::string>{});
}

} // namespace
