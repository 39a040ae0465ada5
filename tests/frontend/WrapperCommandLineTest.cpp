// scripts/veldran, the entry point the README gives: its words (a password
// among them) are in no command line but the program's while it installs
// and builds. The build here is a stand-in cmake that looks through every
// process's command line and environment while it runs and then leaves a
// stand-in program that writes down the words it was given. Beside it the
// other scripts: their help builds nothing, a word they do not take is
// refused before anything is installed, every build takes the job count,
// two builds in one folder wait for each other, and scripts/test puts the
// machine's link protection back only when its last run ends.
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <string>
#include <thread>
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

// Starts `program` with `words` (no shell between) and the environment
// given in place of this process's settings of the same names; its process
// id, -1 when it cannot start. Standard error goes to the file `errors`,
// standard output to `output`, when they are named.
pid_t start(const std::vector<std::string>& words, const std::vector<std::string>& settings,
            const std::string& errors = "", const std::string& output = "")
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
    if (!output.empty())
        ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// The exit status of the process `start` started; -1 for none or a signal.
int exitStatus(pid_t child)
{
    if (child < 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `start` and its exit status.
int run(const std::vector<std::string>& words, const std::vector<std::string>& settings,
        const std::string& errors = "", const std::string& output = "")
{
    return exitStatus(start(words, settings, errors, output));
}

std::filesystem::path scriptsFolder()
{
    return TestSupport::sourceFolderOf(__FILE__) / ".." / ".." / "scripts";
}

std::string wrapperScript()
{
    return (scriptsFolder() / "veldran").string();
}

// Whether `holds` becomes true within 60 s, looked at every 10 ms.
bool becomes(const std::function<bool()>& holds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Stand-ins for a machine where every package counts as installed and the
// build folder is configured: cmake writes its arguments to "built" and
// leaves a program that exits 0, unless a test gives cmake its own body.
struct StandIns {
    StandIns()
    {
        EXPECT_EQ(::mkdir(scratch.path("bin").c_str(), 0755), 0);
        EXPECT_EQ(::mkdir(scratch.path("build").c_str(), 0755), 0);
        // Every package asked about is installed.
        executable(scratch, "bin/dpkg-query",
                   "#!/bin/sh\nfor p; do case \"$p\" in -*) ;; *) printf 'ii %s ' \"$p\" ;; esac; done\n");
        cmake("echo \"$@\" > '" + scratch.path("built") + "'\n"
              "printf '#!/bin/sh\\nexit 0\\n' > \"$2/frontend/veldran\"\n");
    }
    // The stand-in cmake: it shows a first step of work, as ninja does,
    // then runs `body` once the program's folder is made; the build then
    // has nothing left to do.
    void cmake(const std::string& body) const
    {
        executable(scratch, "bin/cmake",
                   "#!/bin/sh\necho '[1/1] Linking CXX executable frontend/veldran'\nmkdir -p \"$2/frontend\"\n" +
                       body + "chmod +x \"$2/frontend/veldran\"\necho 'ninja: no work to do.'\n");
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
        {"an empty job count", "VELDRAN_JOBS=", "veldran: VELDRAN_JOBS= is no number of build jobs"},
        {"a count beyond what the shell's numbers hold", "VELDRAN_JOBS=99999999999999999999",
         "veldran: VELDRAN_JOBS=99999999999999999999 is no number of build jobs (a whole number from 1 to 1024)."},
        {"more jobs than any machine runs", "VELDRAN_JOBS=1025",
         "veldran: VELDRAN_JOBS=1025 is no number of build jobs (a whole number from 1 to 1024)."},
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
    for (const char* count : {"3", "1024"}) {
        StandIns fewer;
        EXPECT_EQ(run({"/bin/bash", wrapperScript(), "LIST"}, fewer.settings({std::string("VELDRAN_JOBS=") + count})),
                  0);
        EXPECT_NE(readAll(fewer.scratch.path("built")).find(std::string(" -j ") + count + " "), std::string::npos);
    }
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

// The scripts run from a copy of their folder, so that a build would be
// made in the copy, and every tool that installs or builds is a stand-in
// that writes down that it ran (and fails).
struct ScriptsCopy {
    ScriptsCopy()
    {
        namespace fs = std::filesystem;
        fs::create_directories(tree);
        fs::copy(scriptsFolder(), tree / "scripts", fs::copy_options::recursive);
        // scripts/fuzz reads its targets from here.
        fs::create_directories(tree / "fuzz");
        fs::copy(scriptsFolder() / ".." / "fuzz" / "CMakeLists.txt", tree / "fuzz" / "CMakeLists.txt");
        EXPECT_EQ(::mkdir(scratch.path("bin").c_str(), 0755), 0);
        for (const std::string tool : {"apt-get", "sudo", "dpkg", "dpkg-query", "cmake", "ninja", "ctest", "clang",
                                       "qemu-system-x86_64", "strace"})
            executable(scratch, "bin/" + tool, "#!/bin/sh\necho " + tool + " >> '" + ran() + "'\nexit 1\n");
    }
    int run(const std::string& script, const std::vector<std::string>& words) const
    {
        std::vector<std::string> line = {(tree / "scripts" / script).string()};
        line.insert(line.end(), words.begin(), words.end());
        return ::run(line, {"PATH=" + scratch.path("bin") + ":/usr/bin:/bin"}, errors(), output());
    }
    std::string output() const { return scratch.path("out"); }
    std::string errors() const { return scratch.path("errors"); }
    std::string ran() const { return scratch.path("ran"); }
    TestSupport::ScratchDir scratch;
    std::filesystem::path tree = scratch.path("tree");
};

// The scripts of the folder: every file but the checks' Python module.
std::vector<std::string> everyScript()
{
    std::vector<std::string> scripts;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(scriptsFolder()))
        if (entry.is_regular_file() && entry.path().extension() != ".py")
            scripts.push_back(entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// Each script (every file of the folder, the sourced ones too) is
// executable, and its -h and --help is its own text, said before anything
// is installed or built.
TEST(ScriptHelp, EveryScriptAnswersItsHelpAndBuildsNothing)
{
    ScriptsCopy copy;
    const std::vector<std::string> scripts = everyScript();
    for (const char* known : {"veldran", "test", "check-calls", "setup", "protected-links"})
        EXPECT_NE(std::find(scripts.begin(), scripts.end(), known), scripts.end()) << known;
    for (const std::string& script : scripts) {
        struct stat mode{};
        ASSERT_EQ(::stat((scriptsFolder() / script).c_str(), &mode), 0) << script;
        EXPECT_NE(mode.st_mode & S_IXUSR, 0u) << script << " is not executable";
    }
    for (const std::string& script : scripts)
        for (const char* word : {"--help", "-h"}) {
            SCOPED_TRACE(script + " " + word);
            EXPECT_EQ(copy.run(script, {word}), 0);
            const std::string said = readAll(copy.output());
            const std::string usage = "usage: scripts/" + script;
            EXPECT_TRUE(said.rfind(usage + " ", 0) == 0 || said.rfind(usage + "\n", 0) == 0) << said;
            EXPECT_GT(std::count(said.begin(), said.end(), '\n'), 5) << "what it does, past its usage:\n" << said;
            EXPECT_EQ(readAll(copy.errors()), "");
        }
    EXPECT_EQ(readAll(copy.ran()), "") << "tools that ran for a help";
    EXPECT_FALSE(std::filesystem::exists(copy.tree / "build"));
}

// A word a script does not take is said with the script's usage, exit
// code 2, before anything is installed or built; the words it takes get
// as far as the install (a stand-in that fails).
TEST(ScriptWords, AWordAScriptDoesNotTakeIsRefusedBeforeAnythingIsInstalled)
{
    struct Case {
        const char* script;
        std::vector<std::string> words;
        const char* said; // the start of the first line; nullptr: taken
    } const cases[] = {
        {"veldran", {"--simulated=list", "extra"}, "scripts/veldran: --simulated=list names the machines and takes"},
        {"veldran", {"--simulated=list", "--fresh"}, "scripts/veldran: --simulated=list names the machines:"},
        {"veldran", {"--simulated=list"}, nullptr},
        {"test", {"--bogus"}, "scripts/test: no option --bogus"},
        {"test", {"-R", "Wrapper", "bogus"}, "scripts/test: no option bogus"},
        {"test", {"-R"}, "scripts/test: -R needs a value."},
        {"test", {"--stress", "2", "extra"}, "scripts/test: unexpected arguments after --stress: extra"},
        {"test", {"--tsan", "many"}, "scripts/test: --tsan takes a number of repeats"},
        {"test", {"-R", "Wrapper", "-V", "--output-on-failure"}, nullptr},
        {"test-tsan", {"0"}, "scripts/test-tsan: N is a number of repeats"},
        {"test-tsan", {"2", "3"}, "scripts/test-tsan: takes one word, N: 3"},
        {"vm-test", {"bogus"}, "scripts/vm-test: takes no word: bogus"},
        {"vm-test", {}, nullptr},
        {"bench", {"--bogus"}, "scripts/bench: no option --bogus"},
        {"bench", {"--runs=0"}, "scripts/bench: --runs= takes 1 to 100"},
        {"bench", {"--sizes=8,7"}, "scripts/bench: a size is a number of drives from 8 to 256"},
        {"bench", {"--smoke", "--sizes=8,64", "--runs=3", "--repeats=20"}, nullptr},
        {"fuzz", {"soon"}, "scripts/fuzz: SECONDS is a whole number of seconds: soon"},
        {"fuzz", {"5", "no_such_target"}, "scripts/fuzz: no target no_such_target in fuzz/CMakeLists.txt"},
        {"fuzz", {"5", "program_entry"}, nullptr},
        {"setup", {}, "scripts/setup: is sourced by the other scripts, not run."},
        {"test-binaries", {"x"}, "scripts/test-binaries: is sourced by scripts/test and scripts/test-tsan, not run (no word x)."},
        {"check-vocabulary", {"--bogus"}, "check-vocabulary: unknown argument --bogus"},
        {"check-vocabulary", {"no/such/file.cpp"}, "check-vocabulary: no such file no/such/file.cpp"},
        {"check-vocabulary", {"--plants", "x"}, "check-vocabulary: --plants takes no word but a build folder: x"},
        {"check-numbers", {"--bogus"}, "check-numbers: unknown argument --bogus"},
        {"check-numbers", {"no/such/file.cpp"}, "check-numbers: no such file no/such/file.cpp"},
        {"check-numbers", {"--plants", "x"}, "check-numbers: --plants takes no word but a build folder: x"},
        {"check-calls", {"--bogus"}, "check-calls: unknown option --bogus"},
        {"check-calls", {"--plants", "--bogus"}, "check-calls: unknown option --bogus"},
        {"check-calls", {"build/test", "extra"}, "check-calls: takes one BUILD folder: extra"},
        {"check-kernel-calls", {"--bogus"}, "check-kernel-calls: unknown option --bogus"},
        {"check-kernel-calls", {"--plants", "--bogus"}, "check-kernel-calls: unknown option --bogus"},
        {"check-kernel-calls", {"build/test", "extra"}, "check-kernel-calls: takes one BUILD folder: extra"},
        {"check-layers", {"--bogus"}, "check-layers: unknown option --bogus"},
        {"check-layers", {"--plants", "build/test", "extra"}, "check-layers: takes one BUILD folder: extra"},
        {"check-folders", {"--bogus"}, "check-folders: unknown argument --bogus"},
        {"check-folders", {"--plants", "x"}, "check-folders: unknown argument x"},
        {"protected-links", {"x"}, "scripts/protected-links: is sourced by scripts/test, not run (no word x)."},
        // The script's own words come once: a second one would be the
        // program's first.
        {"veldran", {"--simulated=mixed", "--fresh", "--fresh", "LIST"},
         "scripts/veldran: --simulated and --fresh each come once, before the program's words: a second --fresh\n"},
        {"veldran", {"--simulated", "--simulated=large-8", "LIST"},
         "scripts/veldran: --simulated and --fresh each come once, before the program's words: a second --simulated "
         "(--simulated=large-8)\n"},
        {"veldran", {"--simulated=large-8", "--fresh", "--simulated", "LIST"},
         "scripts/veldran: --simulated and --fresh each come once, before the program's words: a second --simulated\n"},
    };
    for (const Case& c : cases) {
        std::string line = c.script;
        for (const std::string& word : c.words)
            line += " " + word;
        SCOPED_TRACE(line);
        ScriptsCopy copy;
        const int status = copy.run(c.script, c.words);
        const std::string said = readAll(copy.errors());
        if (c.said == nullptr) {
            EXPECT_NE(status, 2) << said;
            EXPECT_NE(readAll(copy.ran()), "") << "taken, it goes on to install";
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        const std::string usage = "\nusage: scripts/" + std::string(c.script);
        EXPECT_TRUE(said.find(usage + " ") != std::string::npos || said.find(usage + "\n") != std::string::npos)
            << said;
        EXPECT_EQ(readAll(copy.output()), "");
        EXPECT_EQ(readAll(copy.ran()), "") << "tools that ran for a refused word";
        EXPECT_FALSE(std::filesystem::exists(copy.tree / "build"));
    }
}

// The benchmark's build, scripts/test's way (a configured folder), takes
// the job count; an empty one is refused before anything is built.
TEST(ScriptBuilds, TheBenchmarkBuildTakesTheJobCount)
{
    struct Case {
        const char* setting;
        int exitCode;
        const char* built; // "": nothing
    } const cases[] = {
        {"VELDRAN_JOBS=3", 0, "--build "},
        {"VELDRAN_JOBS=", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        StandIns standIns;
        const TestSupport::ScratchDir& scratch = standIns.scratch;
        standIns.cmake("echo \"$@\" > '" + scratch.path("built") + "'\n"
                       "printf '#!/bin/sh\\nexit 0\\n' > \"$2/frontend/veldran\"\n"
                       "mkdir -p \"$2/bench\"\ncp \"$2/frontend/veldran\" \"$2/bench/veldran-bench\"\n"
                       "chmod +x \"$2/bench/veldran-bench\"\n");
        const std::string errors = scratch.path("errors");
        const std::string bench = (scriptsFolder() / "bench").string();
        EXPECT_EQ(run({"/bin/bash", bench, "--smoke"},
                      standIns.settings({c.setting, "VELDRAN_BENCH_OUT=" + scratch.path("out")}), errors),
                  c.exitCode);
        const std::string built = readAll(scratch.path("built"));
        if (c.exitCode == 0) {
            EXPECT_EQ(built, "--build " + scratch.path("build") + " -j 3 --target veldran-bench\n");
            continue;
        }
        EXPECT_EQ(built, "");
        const std::string said = readAll(errors);
        EXPECT_EQ(said, "veldran: VELDRAN_JOBS= is no number of build jobs (a whole number from 1 to 1024).\n");
    }
}

// A configured folder whose cache holds the options asked for is only
// built, at once; one where an option differs or is missing is configured
// again first, and one not configured yet is configured whole. A folder
// named without options is built as it is.
TEST(ScriptBuilds, AFolderIsConfiguredOnlyWhenItsCacheDiffers)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* cache; // nullptr: not configured
        std::vector<std::string> options;
        const char* configure; // the first cmake call, "TOP" and "DIR" its folders; "": none
    } const cases[] = {
        {"not configured", nullptr, {"-DA=1", "-DB=two"}, "-S TOP -B DIR -G Ninja -DA=1 -DB=two\n"},
        {"the cache holds them", "A:BOOL=1\nB:STRING=two\n", {"-DA=1", "-DB=two"}, ""},
        {"a value differs", "A:BOOL=1\nB:STRING=three\n", {"-DA=1", "-DB=two"}, "DIR -DA=1 -DB=two\n"},
        {"a value is missing", "A:BOOL=1\n", {"-DA=1", "-DB=two"}, "DIR -DA=1 -DB=two\n"},
        {"no options", nullptr, {}, ""},
    };
    const std::string top = fs::canonical(scriptsFolder() / "..").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns standIns;
        const TestSupport::ScratchDir& scratch = standIns.scratch;
        executable(scratch, "bin/cmake", "#!/bin/sh\necho \"$@\" >> '" + scratch.path("calls") + "'\n");
        const std::string dir = scratch.path("build");
        if (c.cache != nullptr) {
            scratch.write("build/build.ninja", "");
            scratch.write("build/CMakeCache.txt", c.cache);
        }
        std::vector<std::string> words = {"/bin/bash", "-c", ". '" + top + "/scripts/setup' && veldran_build \"$@\"",
                                          "bash", dir};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.insert(words.end(), {"--", "veldran"});
        ASSERT_EQ(run(words, {"PATH=" + scratch.path("bin") + ":/usr/bin:/bin", "VELDRAN_JOBS=2"}), 0);
        std::string expected = c.configure;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"TOP", top}, {"DIR", dir}})
            if (expected.find(from) != std::string::npos)
                expected.replace(expected.find(from), from.size(), to);
        EXPECT_EQ(readAll(scratch.path("calls")), expected + "--build " + dir + " -j 2 --target veldran\n");
    }
}

// An unknown machine is the simulated program's to refuse: the wrapper
// makes no state folder for it, with --fresh too.
TEST(WrapperCommandLine, AnUnknownMachineLeavesNoStateFolder)
{
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "--fresh" : "kept");
        StandIns standIns;
        const TestSupport::ScratchDir& scratch = standIns.scratch;
        ASSERT_EQ(::mkdir(scratch.path("build/veldran-sim").c_str(), 0755), 0);
        executable(scratch, "build/veldran-sim/veldran-sim",
                   "#!/bin/sh\necho \"$@\" > '" + scratch.path("given") + "'\nexit 2\n");
        std::vector<std::string> words = {"/bin/bash", wrapperScript(), "--simulated=nothing", "LIST"};
        if (fresh)
            words.insert(words.begin() + 3, "--fresh");
        EXPECT_EQ(run(words, standIns.settings({"XDG_STATE_HOME=" + scratch.path("state")})), 2);
        EXPECT_EQ(readAll(scratch.path("given")),
                  "--state=" + scratch.path("state") + "/veldran/nothing.runs nothing LIST\n");
        EXPECT_NE(::access(scratch.path("state").c_str(), F_OK), 0) << "a state folder made";
    }
}

// Where a simulated machine is kept: XDG_STATE_HOME when it is an
// absolute path, else HOME's .local/state (a relative XDG_STATE_HOME is
// ignored, as the XDG base-directory convention asks); with neither the
// run is refused in a sentence, before anything is built.
TEST(WrapperCommandLine, TheStateFolderFollowsTheXdgConvention)
{
    struct Case {
        const char* name;
        std::vector<std::string> unset;
        std::vector<std::string> settings; // "SCRATCH" stands for the scratch folder
        const char* kept;                  // under the scratch folder; nullptr: refused
    } const cases[] = {
        {"an absolute XDG_STATE_HOME", {}, {"XDG_STATE_HOME=SCRATCH/state", "HOME=SCRATCH/home"}, "/state/veldran"},
        {"a relative XDG_STATE_HOME", {}, {"XDG_STATE_HOME=state", "HOME=SCRATCH/home"}, "/home/.local/state/veldran"},
        {"an empty XDG_STATE_HOME", {}, {"XDG_STATE_HOME=", "HOME=SCRATCH/home"}, "/home/.local/state/veldran"},
        {"no XDG_STATE_HOME", {"XDG_STATE_HOME"}, {"HOME=SCRATCH/home"}, "/home/.local/state/veldran"},
        {"neither", {"XDG_STATE_HOME", "HOME"}, {}, nullptr},
        {"a relative one and no HOME", {"HOME"}, {"XDG_STATE_HOME=state"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns standIns;
        const TestSupport::ScratchDir& scratch = standIns.scratch;
        ASSERT_EQ(::mkdir(scratch.path("build/veldran-sim").c_str(), 0755), 0);
        executable(scratch, "build/veldran-sim/veldran-sim",
                   "#!/bin/sh\necho \"$@\" > '" + scratch.path("given") + "'\n");
        std::vector<std::string> settings;
        for (std::string setting : c.settings) {
            const std::size_t at = setting.find("SCRATCH");
            if (at != std::string::npos)
                setting.replace(at, 7, scratch.path());
            settings.push_back(setting);
        }
        std::vector<std::string> words = {"/usr/bin/env"};
        for (const std::string& name : c.unset)
            words.insert(words.end(), {"-u", name});
        words.insert(words.end(), {"/bin/bash", wrapperScript(), "--simulated", "LIST"});
        const std::string errors = scratch.path("errors");
        const int status = run(words, standIns.settings(settings), errors);
        if (c.kept != nullptr) {
            EXPECT_EQ(status, 0) << readAll(errors);
            const std::string kept = scratch.path() + c.kept;
            EXPECT_EQ(readAll(scratch.path("given")), "--state=" + kept + "/mixed.runs mixed LIST\n");
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(readAll(errors), "veldran: neither HOME nor XDG_STATE_HOME (an absolute path) is set, so there is "
                                   "no folder to keep the simulated machine in; set one of them.\n");
        EXPECT_EQ(readAll(scratch.path("built")), "") << "nothing is built";
        EXPECT_EQ(readAll(scratch.path("given")), "");
    }
}

// A build whose output is kept out of sight says how far it has got, a
// line each tenth of its steps, when it has enough of them to take a
// while; a short one says only that it was built.
TEST(WrapperCommandLine, ALongBuildSaysItsProgress)
{
    for (const int steps : {250, 40}) {
        SCOPED_TRACE(steps);
        StandIns standIns;
        const TestSupport::ScratchDir& scratch = standIns.scratch;
        const std::string total = std::to_string(steps);
        executable(scratch, "bin/cmake",
                   "#!/bin/sh\nmkdir -p \"$2/frontend\"\ni=1\nwhile [ $i -le " + total + " ]; do echo \"[$i/" + total +
                       "] Building CXX object step$i.o\"; i=$((i + 1)); done\n"
                       "printf '#!/bin/sh\\nexit 0\\n' > \"$2/frontend/veldran\"\nchmod +x \"$2/frontend/veldran\"\n");
        const std::string errors = scratch.path("errors");
        ASSERT_EQ(run({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({}), errors), 0);
        std::istringstream said(readAll(errors));
        std::vector<std::string> progress;
        for (std::string line; std::getline(said, line);) {
            EXPECT_EQ(line.find("Building CXX"), std::string::npos) << "the build's own output shown: " << line;
            if (line.rfind("veldran: building: ", 0) == 0)
                progress.push_back(line.substr(0, line.find(',')));
        }
        if (steps < 100) {
            EXPECT_TRUE(progress.empty()) << progress.front();
            continue;
        }
        std::vector<std::string> tenths;
        for (int tenth = 1; tenth < 10; ++tenth)
            tenths.push_back("veldran: building: step " + std::to_string(steps * tenth / 10) + " of " + total + " (" +
                             std::to_string(tenth * 10) + " %)");
        EXPECT_EQ(progress, tenths);
    }
}

// Two runs that both find something to build in one folder build one
// after the other: the second says once that it waits and starts its build
// only when the first has ended.
TEST(WrapperCommandLine, TwoRunsThatBothBuildWaitForEachOther)
{
    StandIns standIns;
    const TestSupport::ScratchDir& scratch = standIns.scratch;
    const std::string builds = scratch.path("builds"), go = scratch.path("go");
    // Each build writes down when it starts and ends; the first ends once
    // the test says so (or after a minute).
    standIns.cmake("echo start >> '" + builds + "'\n"
                   "n=0; while [ ! -e '" + go + "' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n"
                   "printf '#!/bin/sh\\nexit 0\\n' > \"$2/frontend/veldran\"\n"
                   "echo end >> '" + builds + "'\n");
    const std::string firstErrors = scratch.path("first-errors"), secondErrors = scratch.path("second-errors");
    const pid_t first = start({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({}), firstErrors);
    const bool firstStarted = becomes([&] { return readAll(builds) == "start\n"; });
    const pid_t second = start({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({}), secondErrors);
    const std::string waiting = "veldran: waiting for another build in " + scratch.path("build") + " to end.\n";
    const bool secondWaits = becomes([&] { return readAll(secondErrors).find(waiting) != std::string::npos; });
    const std::string whileWaiting = readAll(builds);
    scratch.write("go", "");
    EXPECT_EQ(exitStatus(first), 0);
    EXPECT_EQ(exitStatus(second), 0);
    EXPECT_TRUE(firstStarted);
    EXPECT_TRUE(secondWaits) << readAll(secondErrors);
    EXPECT_EQ(whileWaiting, "start\n") << "the second build started while the first ran";
    EXPECT_EQ(readAll(builds), "start\nend\nstart\nend\n");
    const std::string said = readAll(secondErrors);
    EXPECT_EQ(said.find(waiting), said.rfind(waiting)) << said;
    EXPECT_EQ(readAll(firstErrors).find("waiting"), std::string::npos);
}

// Whether a process whose parent is `parent` runs the program `name`.
bool hasChildRunning(pid_t parent, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string process = entry.path().filename().string();
        if (process.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = readAll(entry.path() / "stat");
        // pid (comm) state ppid ...
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find('(') == std::string::npos)
            continue;
        const std::string comm = stat.substr(stat.find('(') + 1, close - stat.find('(') - 1);
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent && comm == name)
            return true;
    }
    return false;
}

// A run that finds the folder held by one that only finds nothing to build
// (ninja looks at the source folders, then has no work to do) waits for
// that without a word, then looks for itself and builds nothing either.
TEST(WrapperCommandLine, RunsThatBuildNothingWaitWithoutAWord)
{
    StandIns standIns;
    const TestSupport::ScratchDir& scratch = standIns.scratch;
    const std::string checks = scratch.path("checks"), go = scratch.path("go");
    // A folder built before: configured, with the program in it.
    scratch.write("build/build.ninja", "");
    ASSERT_EQ(::mkdir(scratch.path("build/frontend").c_str(), 0755), 0);
    executable(scratch, "build/frontend/veldran", "#!/bin/sh\nexit 0\n");
    // Each look writes down when it starts and ends; the first ends once
    // the test says so (or after a minute).
    executable(scratch, "bin/cmake",
               "#!/bin/sh\necho '[0/2] Re-checking globbed directories...'\necho check >> '" + checks + "'\n"
               "n=0; while [ ! -e '" + go + "' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n"
               "echo end >> '" + checks + "'\necho 'ninja: no work to do.'\n");
    const std::string firstErrors = scratch.path("first-errors"), secondErrors = scratch.path("second-errors");
    const pid_t first = start({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({}), firstErrors);
    const bool firstChecks = becomes([&] { return readAll(checks) == "check\n"; });
    const pid_t second = start({"/bin/bash", wrapperScript(), "LIST"}, standIns.settings({}), secondErrors);
    // The second waits for the folder: a lock it asks for again and again.
    const bool secondWaits = becomes([&] { return hasChildRunning(second, "flock"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string whileWaiting = readAll(checks);
    scratch.write("go", "");
    EXPECT_EQ(exitStatus(first), 0);
    EXPECT_EQ(exitStatus(second), 0);
    EXPECT_TRUE(firstChecks);
    EXPECT_TRUE(secondWaits);
    EXPECT_EQ(whileWaiting, "check\n") << "the second looked while the first held the folder";
    EXPECT_EQ(readAll(checks), "check\nend\ncheck\nend\n");
    EXPECT_EQ(readAll(secondErrors), "");
    EXPECT_EQ(readAll(firstErrors), "");
}

// --fresh while another run holds the machine (from its replay to its own
// line): the wrapper waits for that run, saying so, and only then removes
// the machine's files, the line that run kept on the old state with them;
// the program then starts on the machine's first state.
TEST(WrapperCommandLine, FreshWaitsForTheRunThatHoldsTheMachine)
{
    StandIns standIns;
    const TestSupport::ScratchDir& scratch = standIns.scratch;
    // Each lock taken takes a moment, as on a busy machine: the wrapper's
    // hold on the build folder is a flock seen well before it reaches the
    // machine.
    executable(scratch, "bin/flock", "#!/bin/sh\nsleep 0.5\nPATH=/usr/bin:/bin exec flock \"$@\"\n");
    ASSERT_EQ(::mkdir(scratch.path("build/veldran-sim").c_str(), 0755), 0);
    // The stand-in program says what it found of the machine's files.
    const std::string state = scratch.path("state/veldran");
    executable(scratch, "build/veldran-sim/veldran-sim",
               "#!/bin/sh\n[ -e '" + state + "/mixed.runs' ] && echo runs >> '" + scratch.path("found") + "'\n"
               "[ -e '" + state + "/mixed.var-log' ] && echo var-log >> '" + scratch.path("found") + "'\n"
               "echo \"$@\" > '" + scratch.path("given") + "'\nexit 0\n");
    ASSERT_EQ(::mkdir(scratch.path("state").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((state + "/mixed.var-log").c_str(), 0700), 0);
    scratch.write("state/veldran/mixed.runs", "SETNAME\t2\tLOGICALDRIVE\t0\tOld\n");
    // The other run holds the machine as veldran-sim does.
    const int held = ::open((state + "/mixed.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const std::string errors = scratch.path("errors");
    const std::string waiting = "veldran: waiting for another run on the simulated machine \"mixed\" to end.\n";
    const pid_t fresh = start({"/bin/bash", wrapperScript(), "--simulated", "--fresh", "LIST"},
                              standIns.settings({"XDG_STATE_HOME=" + scratch.path("state")}), errors);
    // The build folder's hold is a flock too: the wait on the machine is
    // the one after the line that says so.
    const bool waits = becomes([&] {
        return readAll(errors).find(waiting) != std::string::npos && hasChildRunning(fresh, "flock");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool keptWhileHeld = ::access((state + "/mixed.runs").c_str(), F_OK) == 0 &&
                               ::access((state + "/mixed.var-log").c_str(), F_OK) == 0;
    // The other run keeps its line and ends.
    scratch.write("state/veldran/mixed.runs", "SETNAME\t2\tLOGICALDRIVE\t0\tOld\nSETNAME\t2\tLOGICALDRIVE\t0\tLater\n");
    ::close(held);
    EXPECT_EQ(exitStatus(fresh), 0) << readAll(errors);
    EXPECT_TRUE(waits);
    EXPECT_TRUE(keptWhileHeld) << "the machine's files went while another run held it";
    EXPECT_EQ(readAll(scratch.path("found")), "") << "the program started on the old state";
    EXPECT_EQ(readAll(scratch.path("given")), "--state=" + state + "/mixed.runs mixed LIST\n");
    const std::string said = readAll(errors);
    EXPECT_NE(said.find(waiting), std::string::npos) << said;
    EXPECT_EQ(said.find(waiting), said.rfind(waiting)) << said;
}

// scripts/test's hold on the machine's fs.protected_symlinks, two runs at
// once (the setting a scratch file): the run that finds it off turns it
// on, the other counts itself in, and whichever ends first leaves it on
// for the other; the last puts it back, also after the other was killed
// outright. A setting found on that no run turned on is left on.
TEST(ProtectedLinks, TheLastRunThatNeedsTheSettingPutsItBack)
{
    struct Case {
        const char* name;
        const char* found;
        bool secondEndsFirst;
        bool firstKilled;
        bool firstLeavesAChild; // one that outlives the run, as a test's may
        const char* afterBoth;
    } const cases[] = {
        {"the run that turned it on ends first", "0", false, false, false, "0"},
        {"the run that joined ends first", "0", true, false, false, "0"},
        {"the run that turned it on is killed", "0", false, true, false, "0"},
        {"the machine's own setting", "1", false, false, false, "1"},
        {"a run leaves a child running", "0", false, false, true, "0"},
    };
    const std::string helpers = (scriptsFolder() / "protected-links").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScratchDir scratch;
        const std::string setting = scratch.write("setting", std::string(c.found) + "\n");
        auto now = [&] {
            std::string text = readAll(setting);
            return text.empty() || text.back() != '\n' ? text : text.substr(0, text.size() - 1);
        };
        // A run: in once the helpers are done, out once told (or after a
        // minute). It waits without a child of its own (a read that times
        // out on an empty pipe), so that a run killed holds nothing after.
        ASSERT_EQ(::mkfifo(scratch.path("idle").c_str(), 0600), 0);
        auto startRun = [&](const std::string& n) {
            // A command run as scripts/test runs its commands, which ends
            // and leaves a child of its own running.
            const std::string child = c.firstLeavesAChild && n == "1"
                                          ? "links_unshared /bin/bash -c 'sleep 30 </dev/null >/dev/null 2>&1 & echo $! > \"" +
                                                scratch.path("child") + "\"'\n"
                                          : "";
            const std::string body = ". '" + helpers + "'\nlinks_setting='" + setting + "'\nlinks_shared='" +
                                     scratch.path("shared") + "'\nlinks_protected_for_tests\n" + child + "echo in > '" +
                                     scratch.path("in-" + n) + "'\nk=0; while [ ! -e '" + scratch.path("go-" + n) +
                                     "' ] && [ $k -lt 1200 ]; do read -r -t 0.05 _ <>'" + scratch.path("idle") +
                                     "' || k=$((k + 1)); done\n";
            return start({"/bin/bash", "-c", body}, {}, scratch.path("said-" + n));
        };
        auto in = [&](const std::string& n) {
            return becomes([&] { return readAll(scratch.path("in-" + n)) == "in\n"; });
        };
        const pid_t first = startRun("1");
        ASSERT_TRUE(in("1"));
        const pid_t second = startRun("2");
        ASSERT_TRUE(in("2"));
        EXPECT_EQ(now(), "1");
        const pid_t endsFirst = c.secondEndsFirst ? second : first;
        const pid_t endsLast = c.secondEndsFirst ? first : second;
        if (c.firstKilled) {
            ::kill(first, SIGKILL);
            EXPECT_EQ(exitStatus(first), -1);
        } else {
            scratch.write(c.secondEndsFirst ? "go-2" : "go-1", "");
            EXPECT_EQ(exitStatus(endsFirst), 0);
        }
        EXPECT_EQ(now(), "1") << "put back under the other run\n"
                              << readAll(scratch.path("said-1")) << readAll(scratch.path("said-2"));
        scratch.write(c.secondEndsFirst ? "go-1" : "go-2", "");
        EXPECT_EQ(exitStatus(endsLast), 0);
        EXPECT_EQ(now(), c.afterBoth) << readAll(scratch.path("said-1")) << readAll(scratch.path("said-2"));
        EXPECT_FALSE(std::filesystem::exists(scratch.path("shared.users")));
        if (c.firstLeavesAChild) {
            const pid_t left = static_cast<pid_t>(std::atoi(readAll(scratch.path("child")).c_str()));
            ASSERT_GT(left, 0);
            EXPECT_EQ(::kill(left, 0), 0) << "the child was to outlive its run";
            ::kill(left, SIGKILL);
        }
    }
}

} // namespace
