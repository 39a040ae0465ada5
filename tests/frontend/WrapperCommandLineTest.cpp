// scripts/veldran, the entry point the README gives: its words (a password
// among them) are in no command line but the program's while it installs
// and builds. The build here is a stand-in cmake that looks through every
// process's command line and environment while it runs and then leaves a
// stand-in program that writes down the words it was given.
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void executable(const TestSupport::ScratchDir& scratch, const std::string& name, const std::string& text)
{
    ASSERT_EQ(::chmod(scratch.write(name, text).c_str(), 0755), 0) << name;
}

// Runs `program` with `words` (no shell between) and the environment given
// in place of this process's settings of the same names; its exit status.
// Standard error goes to the file `errors` when one is named.
int run(const std::vector<std::string>& words, const std::vector<std::string>& settings,
        const std::string& errors = "")
{
    std::vector<std::string> environment(settings);
    auto given = [&settings](const std::string& e) {
        for (const std::string& setting : settings)
            if (e.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0)
                return true;
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string e = *entry;
        if (e.rfind("PATH=", 0) != 0 && e.rfind("VELDRAN_", 0) != 0 && !given(e))
            environment.push_back(e);
    }
    std::vector<char*> argv, envp;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        ::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string wrapperScript()
{
    return (TestSupport::sourceFolderOf(__FILE__) / ".." / ".." / "scripts" / "veldran").string();
}

// Stand-ins for a machine where every package counts as installed and the
// build folder is configured: cmake writes its arguments to "built" and
// leaves a program that exits 0, unless a test gives cmake its own body.
struct StandIns {
    StandIns()
    {
        EXPECT_EQ(::mkdir(scratch.path("bin").c_str(), 0755), 0);
        EXPECT_EQ(::mkdir(scratch.path("build").c_str(), 0755), 0);
        executable(scratch, "bin/dpkg", "#!/bin/sh\nexit 0\n");
        cmake("echo \"$@\" > '" + scratch.path("built") + "'\n"
              "printf '#!/bin/sh\\nexit 0\\n' > \"$2/frontend/veldran\"\n");
    }
    // The stand-in cmake: `body` runs once the program's folder is made;
    // the build then has nothing left to do.
    void cmake(const std::string& body) const
    {
        executable(scratch, "bin/cmake",
                   "#!/bin/sh\nmkdir -p \"$2/frontend\"\n" + body +
                       "chmod +x \"$2/frontend/veldran\"\necho 'ninja: no work to do.'\n");
    }
    std::vector<std::string> settings(std::vector<std::string> more) const
    {
        more.push_back("PATH=" + scratch.path("bin") + ":/usr/bin:/bin");
        more.push_back("VELDRAN_BUILD_DIR=" + scratch.path("build"));
        return more;
    }
    TestSupport::ScratchDir scratch;
};

// A temporary folder that cannot be used and a job count that is none are
// each said in one line, before anything is built.
TEST(WrapperCommandLine, AnUnusableTemporaryFolderOrJobCountIsOneLineAndExitCode2)
{
    struct Case {
        const char* name;
        std::string setting; // "" : a scratch file named in TMPDIR
        std::string said;
    } const cases[] = {
        {"a temporary folder that does not exist", "TMPDIR=/nonexistent-veldran-folder",
         "veldran: the temporary folder (TMPDIR /nonexistent-veldran-folder) cannot be used"},
        {"a temporary folder that is a file", "", "veldran: the temporary folder (TMPDIR "},
        {"no job count", "VELDRAN_JOBS=many", "veldran: VELDRAN_JOBS=many is no number of build jobs"},
        {"no jobs", "VELDRAN_JOBS=0", "veldran: VELDRAN_JOBS=0 is no number of build jobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns standIns;
        const std::string setting =
            c.setting.empty() ? "TMPDIR=" + standIns.scratch.write("a-file", "") : c.setting;
        const std::string errors = standIns.scratch.path("errors");
        EXPECT_EQ(run({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({setting}), errors), 2);
        const std::string said = readAll(errors);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(readAll(standIns.scratch.path("built")), "") << "nothing is built";
    }
    StandIns fewer;
    EXPECT_EQ(run({"/bin/bash", wrapperScript(), "LIST"}, fewer.settings({"VELDRAN_JOBS=3"})), 0);
    EXPECT_NE(readAll(fewer.scratch.path("built")).find(" -j 3 "), std::string::npos);
}

// Words longer than a pipe holds (64 KiB) make bash write a here-string
// to a temporary file; a pipe fed by a builtin writes none. Traced with
// strace, where it may trace.
TEST(WrapperCommandLine, TheWordsReachTheProgramWithoutAFile)
{
    StandIns standIns;
    const std::string trace = standIns.scratch.path("trace");
    const std::vector<std::string> strace = {"/usr/bin/env", "strace", "--seccomp-bpf", "-f", "-qq",
                                             "-e", "trace=openat,open,creat", "-o", trace};
    std::vector<std::string> probe = strace;
    probe.push_back("/bin/true");
    if (run(probe, {"PATH=/usr/bin:/bin"}, "/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(::mkdir(standIns.scratch.path("tmp").c_str(), 0700), 0);
    std::vector<std::string> words = strace;
    words.insert(words.end(), {"/bin/bash", wrapperScript(), "LIST", std::string(70000, 'x')});
    ASSERT_EQ(run(words, standIns.settings({"TMPDIR=" + standIns.scratch.path("tmp")})), 0);
    // The only files made in the temporary folder are the wrapper's own
    // (mktemp's), which hold no word.
    std::istringstream lines(readAll(trace));
    const std::string folder = standIns.scratch.path("tmp") + "/";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(folder);
        if (at == std::string::npos || line.find("O_CREAT") == std::string::npos)
            continue;
        EXPECT_EQ(line.compare(at + folder.size(), 4, "tmp."), 0) << line;
    }
}

TEST(WrapperCommandLine, TheWordsReachOnlyTheProgramsCommandLine)
{
    StandIns standIns;
    const TestSupport::ScratchDir& scratch = standIns.scratch;
    // Unique to this run, so that no other process holds it by chance.
    const std::string password = "PwProc77-" + std::to_string(::getpid());
    scratch.write("secret", password);
    // The pattern is read from a file: in grep's command line it would be
    // found itself.
    standIns.cmake("grep -l -a -F -f '" + scratch.path("secret") + "' /proc/[0-9]*/cmdline /proc/[0-9]*/environ "
                   "2>/dev/null > '" + scratch.path("seen") + "'\n"
                   "printf '#!/bin/sh\\nprintf \"%%s\\\\n\" \"$@\" > \"%s\"\\n' '" + scratch.path("words") +
                   "' > \"$2/frontend/veldran\"\n");

    const std::string script = wrapperScript();
    // A word the shell would otherwise split or expand goes through too.
    const std::string awkward = "a b'c\"$HOME";
    const int status =
        run({"/bin/bash", script, "ATAPASSWORD", "1", "SET", password, "0", awkward}, standIns.settings({}));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readAll(scratch.path("seen")), "") << "processes holding the password while the build ran";
    EXPECT_EQ(readAll(scratch.path("words")), "ATAPASSWORD\n1\nSET\n" + password + "\n0\n" + awkward + "\n");
}

} // namespace
