// What a veldran-sim run leaves in its temporary folder (TMPDIR, a scratch
// folder of the test's own here): nothing when a signal ends it, roots of
// runs whose process is gone cleared when the next run starts, no kept
// /var/log folder after a run that wrote nothing there, and no run at all
// on a machine the folder could not hold whole.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// The simulated roots in `folder`, and the lock files beside them.
std::vector<std::string> rootsIn(const std::string& folder)
{
    std::vector<std::string> roots;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("veldran-sim-", 0) == 0)
            roots.push_back(entry.path().filename().string());
    return roots;
}

// A listing held up by a reader that reads nothing (its pipe holds one
// page), ended by each signal while it waits to write, removes its root
// and ends by that signal.
TEST(SimulatedRunRoots, ARunEndedBySignalLeavesNoRoot)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        TestSupport::ScratchDir temporary;
        int listing[2];
        ASSERT_EQ(0, ::pipe(listing));
        ::fcntl(listing[1], F_SETPIPE_SZ, 4096);
        const pid_t run = startSimulated({"mixed", "GETCONFIG", "1", "AL"}, -1, listing[1], temporary.path());
        ::close(listing[1]);
        ASSERT_GT(run, 0);
        // The listing fills the pipe: the run is past its start.
        for (int tries = 0; tries < 1000; ++tries) {
            int waiting = 0;
            if (::ioctl(listing[0], FIONREAD, &waiting) == 0 && waiting >= 4096)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(2u, rootsIn(temporary.path()).size()); // the root and its lock file
        ::kill(run, signal);
        int status = 0;
        ASSERT_EQ(run, ::waitpid(run, &status, 0));
        ::close(listing[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(std::vector<std::string>(), rootsIn(temporary.path()));
    }
}

// The pipe closed by its reader, as `| head -3` does.
TEST(SimulatedRunRoots, ARunWhoseReaderStopsLeavesNoRoot)
{
    TestSupport::ScratchDir temporary;
    const std::string command = "TMPDIR=" + shellWord(temporary.path()) + " " + shellWord(VELDRAN_SIM_PATH) +
                                " mixed GETCONFIG 1 AL 2>/dev/null | head -3 >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ(std::vector<std::string>(), rootsIn(temporary.path()));
}

// A run clears the roots of runs whose lock file no process holds and
// that were left a while ago; it leaves a root still held, one just made,
// and a root without a lock file (a test's).
TEST(SimulatedRunRoots, ARunClearsTheRootsOfRunsThatAreGone)
{
    TestSupport::ScratchDir temporary;
    const auto made = [&temporary](const std::string& name, bool locked, bool old) {
        const std::string root = temporary.path(name);
        std::filesystem::create_directories(root + "/var/log");
        const std::string lock = root + ".run";
        if (locked)
            temporary.write(name + ".run", "");
        if (old) {
            utimbuf longAgo{};
            longAgo.actime = longAgo.modtime = std::time(nullptr) - 3600;
            ::utime(root.c_str(), &longAgo);
            ::utime(lock.c_str(), &longAgo);
        }
        return lock;
    };
    made("veldran-sim-gone01", true, true);
    const int held = ::open(made("veldran-sim-held01", true, true).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX | LOCK_NB));
    made("veldran-sim-newer1", true, false);
    made("veldran-sim-test01", false, true);

    const std::string command = "TMPDIR=" + shellWord(temporary.path()) + " " + shellWord(VELDRAN_SIM_PATH) +
                                " mixed LIST >/dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
    std::vector<std::string> left = rootsIn(temporary.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"veldran-sim-held01", "veldran-sim-held01.run", "veldran-sim-newer1",
                                        "veldran-sim-newer1.run", "veldran-sim-test01"}),
              left);
    ::close(held);
}

// The kept /var/log folder is there only after a run that wrote in it: a
// listing without its logs (NOLOGS) writes nothing there.
TEST(SimulatedRunRoots, OnlyARunThatWritesInVarLogKeepsItsFolder)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string state = "--state=" + folder.path + "/mixed.runs";
    const std::string kept = folder.path + "/mixed.var-log";
    struct stat seen {};
    const Outcome listed = runSimulated(folder, {state, "mixed", "GETCONFIG", "1", "AD", "NOLOGS"});
    ASSERT_EQ(0, listed.exitCode) << listed.err;
    EXPECT_NE(0, ::lstat(kept.c_str(), &seen));
    const Outcome saved = runSimulated(folder, {state, "mixed", "SAVESUPPORTARCHIVE"});
    ASSERT_EQ(0, saved.exitCode) << saved.err;
    EXPECT_EQ(0, ::lstat((kept + "/Support").c_str(), &seen));
    // Once there it stays, whatever the next run writes.
    const Outcome again = runSimulated(folder, {state, "mixed", "GETCONFIG", "1", "AD"});
    ASSERT_EQ(0, again.exitCode) << again.err;
    EXPECT_EQ(0, ::lstat((kept + "/Support").c_str(), &seen));
}

// TMPDIR named relative to the working folder, with a "." in it or
// through a link gives the machine an absolute TMPDIR gives, the kept
// state's replay (which works in a folder of its own) included.
TEST(SimulatedRunRoots, ARelativeTemporaryFolderGivesTheSameMachine)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    std::filesystem::create_directory(folder.path + "/tmp");
    std::filesystem::create_directory_symlink("tmp", folder.path + "/linked");
    const auto run = [&folder](const std::string& temporary, const std::string& words) {
        const std::string command = "cd " + shellWord(folder.path) + " && TMPDIR=" + shellWord(temporary) + " " +
                                    shellWord(VELDRAN_SIM_PATH) + " " + words + " 2>err";
        Outcome outcome;
        FILE* out = ::popen(command.c_str(), "r");
        char buffer[4096];
        for (size_t got; out != nullptr && (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
            outcome.out.append(buffer, got);
        const int status = out == nullptr ? -1 : ::pclose(out);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.err = slurp(folder.path + "/err");
        return outcome;
    };
    const Outcome absolute = run(folder.path + "/tmp", "mixed LIST");
    ASSERT_EQ(0, absolute.exitCode) << absolute.err;
    ASSERT_NE(std::string::npos, absolute.out.find("   Controller 3:")) << absolute.out;
    for (const std::string temporary : {"tmp", "./tmp/", "linked"}) {
        SCOPED_TRACE(temporary);
        const Outcome relative = run(temporary, "mixed LIST");
        EXPECT_EQ(0, relative.exitCode) << relative.err;
        EXPECT_EQ(absolute.out, relative.out);
    }
    const std::string state = "--state=" + folder.path + "/mixed.runs";
    ASSERT_EQ(0, run("tmp", state + " mixed SETNAME 1 LOGICALDRIVE 0 kept").exitCode);
    const Outcome replayed = run("tmp", state + " mixed GETCONFIG 1 LD");
    EXPECT_EQ(0, replayed.exitCode) << replayed.err;
    EXPECT_NE(std::string::npos, replayed.out.find("   Logical Device Name                      : kept\n"))
        << replayed.out;
    EXPECT_EQ(std::vector<std::string>(), rootsIn(folder.path + "/tmp"));
}

// A temporary folder that cannot hold a root (none there, a file) is
// refused by name with the program's own exit code, before the machine is
// built.
TEST(SimulatedRunRoots, AnUnusableTemporaryFolderIsRefusedByName)
{
    TestSupport::ScratchDir scratch;
    const std::string file = scratch.write("a-file", "");
    for (const std::string& temporary : {scratch.path("missing"), file}) {
        const std::string command = "TMPDIR=" + shellWord(temporary) + " " + shellWord(VELDRAN_SIM_PATH) + " mixed LIST >" +
                                    shellWord(scratch.path("out")) + " 2>" + shellWord(scratch.path("err"));
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(2, WEXITSTATUS(status)) << temporary;
        EXPECT_EQ("", slurp(scratch.path("out")));
        EXPECT_NE(std::string::npos, slurp(scratch.path("err")).find("the temporary folder (TMPDIR " + temporary + ")"))
            << slurp(scratch.path("err"));
    }
}

// A temporary folder that takes the machine's files but not their bytes
// (a full file system; here the run's file-size limit, its signal
// ignored) is refused by name with the reason, with the program's own exit
// code: the program does not run on the part of the machine that was
// written, and the root goes.
TEST(SimulatedRunRoots, ATemporaryFolderThatCannotHoldTheMachineIsRefused)
{
    TestSupport::ScratchDir temporary;
    // Both streams in a pipe: the limit holds for the run's writes to any
    // file.
    const std::string command = "(trap '' XFSZ; ulimit -f 0; TMPDIR=" + shellWord(temporary.path()) + " exec " +
                                shellWord(VELDRAN_SIM_PATH) + " mixed LIST) 2>&1";
    FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, run);
    std::string said;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
        said.append(buffer, got);
    const int status = ::pclose(run);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(2, WEXITSTATUS(status)) << said;
    EXPECT_EQ(0u, said.find("veldran-sim: the temporary folder (TMPDIR " + temporary.path() +
                            ") cannot be used: the simulated machine's /"))
        << said;
    EXPECT_NE(std::string::npos, said.find(" cannot be written: " + std::string(std::strerror(EFBIG)) + "\n"))
        << said;
    EXPECT_EQ(std::string::npos, said.find("Controllers Found")) << said;
    EXPECT_EQ(std::vector<std::string>(), rootsIn(temporary.path()));
}

} // namespace
