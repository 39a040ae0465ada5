// scripts/veldran, the entry point the README gives: its words (a password
// among them) are in no command line but the program's while it installs
// and builds. The build here is a stand-in cmake that looks through every
// process's command line and environment while it runs and then leaves a
// stand-in program that writes down the words it was given.
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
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
// on top of this process's; its exit status.
int run(const std::vector<std::string>& words, const std::vector<std::string>& settings)
{
    std::vector<std::string> environment(settings);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string e = *entry;
        if (e.rfind("PATH=", 0) != 0 && e.rfind("VELDRAN_", 0) != 0)
            environment.push_back(e);
    }
    std::vector<char*> argv, envp;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WrapperCommandLine, TheWordsReachOnlyTheProgramsCommandLine)
{
    TestSupport::ScratchDir scratch;
    // Unique to this run, so that no other process holds it by chance.
    const std::string password = "PwProc77-" + std::to_string(::getpid());
    scratch.write("secret", password);
    ASSERT_EQ(::mkdir(scratch.path("bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(scratch.path("build").c_str(), 0755), 0);
    // Every package counts as installed.
    executable(scratch, "bin/dpkg", "#!/bin/sh\nexit 0\n");
    // The pattern is read from a file: in grep's command line it would be
    // found itself.
    executable(scratch, "bin/cmake",
               "#!/bin/sh\n"
               "grep -l -a -F -f '" + scratch.path("secret") + "' /proc/[0-9]*/cmdline /proc/[0-9]*/environ "
               "2>/dev/null > '" + scratch.path("seen") + "'\n"
               "mkdir -p \"$2/frontend\"\n"
               "printf '#!/bin/sh\\nprintf \"%%s\\\\n\" \"$@\" > \"%s\"\\n' '" + scratch.path("words") +
               "' > \"$2/frontend/veldran\"\n"
               "chmod +x \"$2/frontend/veldran\"\n"
               "echo 'ninja: no work to do.'\n");

    const std::string script = (TestSupport::sourceFolderOf(__FILE__) / ".." / ".." / "scripts" / "veldran").string();
    // A word the shell would otherwise split or expand goes through too.
    const std::string awkward = "a b'c\"$HOME";
    const int status = run({"/bin/bash", script, "ATAPASSWORD", "1", "SET", password, "0", awkward},
                           {"PATH=" + scratch.path("bin") + ":/usr/bin:/bin",
                            "VELDRAN_BUILD_DIR=" + scratch.path("build")});
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readAll(scratch.path("seen")), "") << "processes holding the password while the build ran";
    EXPECT_EQ(readAll(scratch.path("words")), "ATAPASSWORD\n1\nSET\n" + password + "\n0\n" + awkward + "\n");
}

} // namespace
