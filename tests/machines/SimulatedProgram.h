// veldran-sim run as its own process in a scratch folder of the test's
// own: its exit code, standard output and standard error.
#pragma once

#include "tests/support/ScratchDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SimulatedProgramRun {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string shellWord(const std::string& word)
{
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// A fresh empty working folder for one run; removed with the object.
class Folder {
public:
    // Its entries other than the run's own output files.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && name != "out" && name != "err")
                    names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }
    TestSupport::ScratchDir scratch;
    std::string path = scratch.path();
};

// veldran-sim with `words` in the folder, as its own process; with
// `input` its standard input is that text (else the test's own).
inline Outcome runSimulated(const Folder& folder, const std::vector<std::string>& words,
                            const std::string* input = nullptr)
{
    std::string command = "cd " + shellWord(folder.path) + " && " + shellWord(VELDRAN_SIM_PATH);
    for (const std::string& word : words)
        command += " " + shellWord(word);
    if (input != nullptr)
        command += " <" + shellWord(folder.scratch.write("in", *input));
    command += " >out 2>err";
    Outcome run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = slurp(folder.path + "/out");
    run.err = slurp(folder.path + "/err");
    return run;
}

// Given for a stream of startSimulated: the stream is closed.
constexpr int ClosedStream = -2;

// veldran-sim with `words` started as a child process, its standard input
// `input`, output `output` and error `errors` (-1: nothing; ClosedStream:
// closed); with TMPDIR
// `temporary` and working folder `folder` when they are given.
// Its signals are those of a process started from a shell in the
// foreground.
inline pid_t startSimulated(const std::vector<std::string>& words, int input, int output,
                            const std::string& temporary = "", const std::string& folder = "", int errors = -1)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (!temporary.empty())
        ::setenv("TMPDIR", temporary.c_str(), 1);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        ::_exit(127);
    const int nothing = ::open("/dev/null", O_RDWR);
    const int streams[] = {input, output, errors};
    for (int stream = 0; stream < 3; ++stream) {
        if (streams[stream] == ClosedStream)
            ::close(stream);
        else
            ::dup2(streams[stream] >= 0 ? streams[stream] : nothing, stream);
    }
    std::vector<std::string> line(1, VELDRAN_SIM_PATH);
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : line)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace SimulatedProgramRun
