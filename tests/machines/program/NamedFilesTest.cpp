// The names a run writes, as a run of veldran-sim meets them: a log named
// by another user's link to nothing in a sticky world-writable folder
// makes no file where the link points (said with its reason where the
// kernel does not refuse it itself), and a saved configuration named
// through a link replaces the file the link names, the link kept; the
// logs of SAVECONFIG and PLAYCONFIG keep to the same rule.
#include "tests/machines/SimulatedProgram.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/ProtectedSymlinks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace SimulatedProgramRun;

TEST(NamedFiles, ALinkToNothingInAStickyFolderMakesNoFile)
{
    Folder folder;
    const std::string shared = folder.scratch.path("shared");
    const std::string closed = folder.scratch.path("closed");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    const std::string link = shared + "/ev.log";
    ASSERT_EQ(::symlink((closed + "/made").c_str(), link.c_str()), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(link.c_str(), 1234, 1234), 0);
    }
    const Outcome run = runSimulated(folder, {"mixed", "GETVERSION", "eventlog", link});
    EXPECT_NE(run.out.find("Could not open log file: " + link + "\n"), std::string::npos) << run.out;
    // Where the kernel protects such links it refuses this one as any open
    // it refuses, and only the complaint says so; else the link to
    // nothing is refused with its reason.
    const bool kernelRefuses = TestSupport::symlinksProtected() && ::geteuid() == 0;
    EXPECT_EQ(run.err.find("The log file " + link +
                           " could not be opened: it is a symbolic link to a file that does not exist.\n") !=
                  std::string::npos,
              !kernelRefuses)
        << run.err;
    struct stat info {};
    EXPECT_NE(::lstat((closed + "/made").c_str(), &info), 0) << "a file was made where the link points";
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(NamedFiles, ASaveThroughALinkReplacesTheFileItNames)
{
    Folder folder;
    const std::string real = folder.scratch.write("real.xml", "a previous save\n");
    const std::string link = folder.scratch.path("link.xml");
    ASSERT_EQ(::symlink("real.xml", link.c_str()), 0);
    const Outcome run = runSimulated(folder, {"mixed", "SAVECONFIG", link, folder.scratch.path("save.log")});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    const std::string saved = slurp(real);
    EXPECT_GT(saved.size(), 1000u);
    EXPECT_NE(saved, "a previous save\n");
    EXPECT_EQ(TestSupport::leftBeside(real), std::vector<std::string>{});
}

// The logs of SAVECONFIG and PLAYCONFIG, as a user names them: through a
// link to a file the log is appended to and the link stays; a link to
// nothing and a pipe are refused with their reason, nothing is made where
// the link points, the pipe is neither read nor written, and the run logs
// to the default log instead.
TEST(NamedFiles, TheSavedConfigurationLogsFollowTheOneRule)
{
    const struct {
        const char* command;
        const char* logged; // a line the run's log takes
    } commands[] = {{"SAVECONFIG", "Configuration"}, {"PLAYCONFIG", "Cannot read input XML file"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        Folder folder;
        const std::string xml = folder.scratch.path(std::string(c.command) == "SAVECONFIG" ? "saved.xml" : "none.xml");
        const std::string real = folder.scratch.write("real.log", "before\n");
        const std::string link = folder.scratch.path("link.log");
        ASSERT_EQ(::symlink("real.log", link.c_str()), 0);
        Outcome run = runSimulated(folder, {"mixed", c.command, xml, link});
        const std::string appended = slurp(real);
        EXPECT_EQ(appended.compare(0, 7, "before\n"), 0) << appended;
        EXPECT_NE(appended.find(c.logged), std::string::npos) << appended << run.out;
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));

        const std::string dangling = folder.scratch.path("dangling.log");
        ASSERT_EQ(::symlink(folder.scratch.path("made.log").c_str(), dangling.c_str()), 0);
        const std::string pipe = folder.scratch.path("pipe.log");
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const int queued = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(queued, 0);
        ASSERT_EQ(::write(queued, "queued", 6), 6);
        const struct {
            const std::string& name;
            const char* reason;
        } refused[] = {{dangling, "it is a symbolic link to a file that does not exist"},
                       {pipe, "it is no regular file (a device, a pipe or a socket)"}};
        for (const auto& name : refused) {
            SCOPED_TRACE(name.name);
            run = runSimulated(folder, {"mixed", c.command, xml, name.name});
            EXPECT_NE(run.out.find("The file " + name.name + " could not be opened for writing: " + name.reason +
                                   "."),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("The log file is "), std::string::npos) << run.out;
        }
        EXPECT_NE(::lstat(folder.scratch.path("made.log").c_str(), &info), 0) << "a file was made where the link points";
        char back[64] = {};
        EXPECT_EQ(::read(queued, back, sizeof back), 6) << "the pipe was read or written";
        ::close(queued);
    }
}
