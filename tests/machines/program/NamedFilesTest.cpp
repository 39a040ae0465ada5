// The names a run writes, as a run of veldran-sim meets them: a log named
// by another user's link to nothing in a sticky world-writable folder
// makes no file where the link points, and a saved configuration named
// through a link replaces the file the link names, the link kept.
#include "tests/machines/SimulatedProgram.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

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
    EXPECT_NE(run.err.find("The log file " + link + " could not be opened: "), std::string::npos) << run.err;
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
