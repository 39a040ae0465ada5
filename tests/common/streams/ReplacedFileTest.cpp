// A file put in place only once written whole: on a disk that fills up
// (written directly or through its stdio stream) the old file keeps its
// name and bytes and nothing is left beside it; a whole file replaces it
// with the old one's owner, group and mode (a new one no wider than
// asked); and any number of writers of one path at once, in one process
// or in several, each place a whole file of their own or fail, and remove
// nothing of another's. A name is resolved by the kernel: a file named
// through links is replaced where it is, the links kept, and a name for
// no regular file is refused before anything is made.
#include "common/streams/ReplacedFile.h"

#include "simulator/kernel/KernelOverride.h"
#include "tests/common/FileFixture.h"
#include "tests/support/AccessLists.h"
#include "tests/support/FolderExchange.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/ProtectedSymlinks.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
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
// asked for a new file and whoever may write the folder (a log another
// user appends to stays his), its set-id bits dropped; a file made for a
// free name is the writer's, in anyone's folder. Another name linked to
// the old file keeps the old contents whole.
TEST_F(ReplacedFileTest, AReplacedFileKeepsItsOwnerAndGroupAndAMadeOneIsTheWriters)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made by the administrator only";
    struct Case {
        const char* what;
        bool replaces;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t folderOwner;
        mode_t folderMode;
    } const cases[] = {
        {"another user's private file in that user's folder", true, 1234, 5678, 0600, 1234, 0755},
        {"a file its group writes", true, 0, 4321, 0664, 0, 0755},
        {"another user's file in a sticky folder all write", true, 2000, 0, 0644, 0, 01777},
        {"another user's log in the administrator's folder", true, 65534, 65534, 0640, 0, 0755},
        {"another user's file in a folder its owner may not write", true, 1234, 5678, 0644, 1234, 0555},
        {"another user's set-id file", true, 1234, 5678, 06755, 1234, 0755},
        // A mode no umask narrows.
        {"a new file in another user's folder", false, 0, 0, 0600, 1234, 0755},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = file("folder" + std::to_string(number++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/kept.txt";
        const std::string linked = file("linked.txt");
        ::unlink(linked.c_str());
        if (c.replaces) {
            write(path, "old contents\n");
            ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
            ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        {
            Common::ReplacedFile saved(path, c.replaces ? 0666 : c.mode);
            EXPECT_TRUE(saved.write("new contents\n"));
            ASSERT_TRUE(saved.commit());
        }
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.replaces ? c.owner : ::geteuid());
        EXPECT_EQ(info.st_gid, c.replaces ? c.group : ::getegid());
        EXPECT_EQ(info.st_mode & 07777, c.mode & 0777);
        EXPECT_EQ(read(path), "new contents\n");
        if (c.replaces) {
            EXPECT_EQ(read(linked), "old contents\n");
        }
    }
}

// A file with an access list (nobody, a member of its group, denied it)
// is replaced by one with the same list, so that its group bits, the
// list's mask, let nobody in; a file without one is replaced by one
// without.
TEST_F(ReplacedFileTest, AReplacedFileKeepsItsAccessList)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another group is made by the administrator only";
    const std::string list = TestSupport::listDenyingNobody();
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "with a list" : "without");
        const std::string path = file(listed ? "listed.xml" : "plain.xml");
        write(path, "old contents\n");
        ASSERT_EQ(::chown(path.c_str(), 0, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        if (listed && !TestSupport::setAccessList(path, list))
            GTEST_SKIP() << "the file system here keeps no access lists: " << std::strerror(errno);
        {
            Common::ReplacedFile saved(path);
            EXPECT_TRUE(saved.write("new contents\n"));
            ASSERT_TRUE(saved.commit());
        }
        EXPECT_EQ(read(path), "new contents\n");
        EXPECT_EQ(TestSupport::accessListOf(path), listed ? list : std::string());
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_gid, 65534u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

// Another user turns his own folder on the way into a link to the
// administrator's folder, or the name itself into a link to the
// administrator's file, between the writer's steps: the writer acts in
// the folder it found, writes nothing in the administrator's folder, and
// gives nothing there to the user; a name that no longer stands for the
// file found is left alone (ESTALE).
TEST_F(ReplacedFileTest, AFolderTurnedIntoALinkMidwayWritesNothingElsewhere)
{
    using TestSupport::FolderExchange;
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        FolderExchange::At at;
        bool folder; // the folder turned into a link, else the name
        bool committed;
    } const cases[] = {
        {"the folder, before the file is made", FolderExchange::At::Making, true, true},
        {"the folder, before the file is moved", FolderExchange::At::Moving, true, true},
        {"the name, before the file is made", FolderExchange::At::Making, false, false},
        // Past the last look: the link in his folder is what is replaced.
        {"the name, as the file is moved", FolderExchange::At::Moving, false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string home = file("home" + std::to_string(number));
        const std::string closed = file("closed" + std::to_string(number++));
        const std::string logs = home + "/logs";
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(logs.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
        write(logs + "/saved.xml", "his\n");
        write(closed + "/saved.xml", "the administrator's own\n");
        ASSERT_EQ(::chmod((logs + "/saved.xml").c_str(), 0666), 0);
        ASSERT_EQ(::chmod((closed + "/saved.xml").c_str(), 0600), 0);
        if (root) {
            for (const std::string& his : {home, logs, logs + "/saved.xml"})
                ASSERT_EQ(::chown(his.c_str(), 1234, 1234), 0);
        }
        FolderExchange swap(c.at, [&] {
            if (c.folder)
                FolderExchange::folderToLink(logs, closed, 1234);
            else
                FolderExchange::fileToLink(logs + "/saved.xml", closed + "/saved.xml");
        });
        {
            Sim::KernelOverride exchanged(swap);
            Common::ReplacedFile saved(logs + "/saved.xml", 0644);
            ASSERT_TRUE(saved.isOpen());
            EXPECT_TRUE(saved.write("new\n"));
            EXPECT_EQ(saved.commit(), c.committed);
            EXPECT_EQ(saved.error(), c.committed ? 0 : ESTALE);
        }
        EXPECT_TRUE(swap.changed());
        EXPECT_EQ(read(closed + "/saved.xml"), "the administrator's own\n");
        struct stat info {};
        ASSERT_EQ(::stat((closed + "/saved.xml").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(TestSupport::leftBeside(closed + "/saved.xml"), std::vector<std::string>{});
        if (c.folder) {
            // Written in the folder found, the user's, and kept his.
            EXPECT_EQ(read(logs + ".moved/saved.xml"), "new\n");
            ASSERT_EQ(::stat((logs + ".moved/saved.xml").c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, root ? 1234u : ::geteuid());
            EXPECT_EQ(TestSupport::leftBeside(logs + ".moved/saved.xml"), std::vector<std::string>{});
        } else {
            ASSERT_EQ(::lstat((logs + "/saved.xml").c_str(), &info), 0);
            EXPECT_EQ(S_ISLNK(info.st_mode), !c.committed) << "a link left is left as it is";
            EXPECT_EQ(TestSupport::leftBeside(logs + "/saved.xml"), std::vector<std::string>{});
        }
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

// A writer's file is left out of a folder's gathering only while a
// writer is at work on it (this process's, or another's that holds its
// lock); a user's file of a name like it is a file like any other.
TEST_F(ReplacedFileTest, OnlyAWriterAtWorkHasAnUnfinishedFile)
{
    const std::string path = file("gathered.log");
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        Common::ReplacedFile mine(path);
        char signal = 'r';
        if (!mine.write("half a li") || ::write(ready[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1)
            ::_exit(2);
        ::_exit(mine.commit() ? 0 : 1);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    const std::vector<std::string> made = TestSupport::leftBeside(path);
    ASSERT_EQ(made.size(), 1u);
    const std::string theirs = file(made.front());
    EXPECT_TRUE(Common::isUnfinishedReplacedFile(theirs)) << theirs;
    // A user's files named as a writer's, held by nobody.
    for (const char* name : {"gathered.log.new-12-3", ".new-4-0"}) {
        write(file(name), "mine\n");
        EXPECT_FALSE(Common::isUnfinishedReplacedFile(file(name))) << name;
    }
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read(path), "half a li");
    EXPECT_FALSE(Common::isUnfinishedReplacedFile(theirs)) << "gone with its commit";
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);

    // This process's own writer's file, and the names that are no writer's.
    Common::ReplacedFile own(path);
    ASSERT_TRUE(own.isOpen());
    const std::string pid = std::to_string(::getpid());
    const struct {
        std::string name;
        bool unfinished;
    } cases[] = {
        {"gathered.log.new-" + pid + "-3", true},  {".new-" + pid + "-0", true},
        {"gathered.log", false},                   {"gathered.log.new", false},
        {"gathered.log.new-" + pid, false},        {"gathered.log.new-" + pid + "-", false},
        {"gathered.log.new--3", false},            {"gathered.log.new-1x-3", false},
        {"gathered.new-" + pid + "-2.log", false}, {"/var/log/a.new-" + pid + "-0/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.unfinished, Common::isUnfinishedReplacedFile(c.name)) << c.name;
}

// A name given through symbolic links: the file it names is replaced in
// its own folder, and every link on the way stays the link it was.
TEST_F(ReplacedFileTest, ALinkedNameReplacesTheFileItNamesAndKeepsTheLinks)
{
    const std::string real = file("real.xml");
    write(real, "the previous save\n");
    ASSERT_EQ(::mkdir(file("elsewhere").c_str(), 0755), 0);
    const std::string near = file("link.xml");
    const std::string far = file("elsewhere/far.xml");
    ASSERT_EQ(::symlink("real.xml", near.c_str()), 0);
    ASSERT_EQ(::symlink(near.c_str(), far.c_str()), 0);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    for (const std::string& name : {near, far}) {
        SCOPED_TRACE(name);
        Common::ReplacedFile saved(name, 0666);
        ASSERT_TRUE(saved.isOpen());
        EXPECT_EQ(saved.path(), name);
        EXPECT_TRUE(saved.write("saved through " + name));
        ASSERT_TRUE(saved.commit());
        EXPECT_EQ(read(real), "saved through " + name);
        struct stat info {};
        ASSERT_EQ(::stat(real.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        for (const std::string& link : {near, far}) {
            ASSERT_EQ(::lstat(link.c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
            EXPECT_EQ(TestSupport::leftBeside(link), std::vector<std::string>{});
        }
        EXPECT_EQ(TestSupport::leftBeside(real), std::vector<std::string>{});
    }
    char target[64] = {};
    ASSERT_GT(::readlink(near.c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "real.xml");
}

// A name that stands for no regular file is refused before anything is
// made or opened for writing: a link to nothing is not followed to make a
// file where it points, a pipe is not read, a tape is not opened (its
// close would rewind it).
TEST_F(ReplacedFileTest, ANameForNoRegularFileIsRefusedBeforeAnythingIsMade)
{
    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".xml");
    ASSERT_TRUE(names.made());
    for (const auto& c : names.all()) {
        SCOPED_TRACE(c.path);
        Common::ReplacedFile saved(c.path);
        EXPECT_FALSE(saved.isOpen());
        EXPECT_EQ(saved.error(), c.error);
        EXPECT_FALSE(saved.write("x"));
        EXPECT_FALSE(saved.commit());
        EXPECT_EQ(TestSupport::leftBeside(c.path), std::vector<std::string>{});
    }
    EXPECT_EQ(names.untouched(), "");
    EXPECT_EQ(Common::writtenFileErrorText(ENOLINK), "it is a symbolic link to a file that does not exist");

    // The program's own names in a tree it makes take no link at all.
    write(file("real.txt"), "kept\n");
    ASSERT_EQ(::symlink("real.txt", file("planted.txt").c_str()), 0);
    Common::ReplacedFile own(file("planted.txt"), 0644, Common::NamedFile::Links::Refused);
    EXPECT_FALSE(own.isOpen());
    EXPECT_EQ(own.error(), ELOOP);
    EXPECT_EQ(read(file("real.txt")), "kept\n");
}

// Another user's link in a sticky world-writable folder is the kernel's
// to refuse (where its protection of such links is on), to an existing
// file and to none alike: nothing there is written or made.
TEST_F(ReplacedFileTest, AnotherUsersLinkInAStickyFolderIsRefusedByTheKernel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's link is made by the administrator only";
    if (!TestSupport::symlinksProtected())
        GTEST_SKIP() << "the kernel here follows links in sticky folders for anyone (fs.protected_symlinks is 0)";
    const std::string sticky = file("shared");
    const std::string closed = file("closed");
    ASSERT_EQ(::mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    write(closed + "/log", "root's own\n");
    for (const char* target : {"log", "made"}) {
        SCOPED_TRACE(target);
        const std::string link = sticky + "/ev.log";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink((closed + "/" + target).c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
        Common::ReplacedFile saved(link);
        EXPECT_FALSE(saved.isOpen());
        EXPECT_EQ(saved.error(), EACCES);
        EXPECT_FALSE(saved.commit());
    }
    EXPECT_EQ(read(closed + "/log"), "root's own\n");
    EXPECT_FALSE(sim->exists("/tmp/closed/made"));
    EXPECT_EQ(TestSupport::leftBeside(closed + "/log"), std::vector<std::string>{});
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
