// veldran-sim run as its own process in a scratch folder of the test's
// own: its exit code, standard output and standard error.
#pragma once

#include "tests/support/ScratchDir.h"

#include <dirent.h>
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

} // namespace SimulatedProgramRun
