// The program's entry over a simulated machine for the fuzz targets that
// hand it a command line and an input file. The machine ("mixed": an
// array controller, a firmware-API adapter, a controller in HBA mode and an
// NVMe drive, or a target's change of it) is built once per process; a run
// in which a controller took a change has it built afresh before the next
// input, and every run starts with the
// adapter handles and the library's logs closed and the run folder empty.
//
// Each run happens in a folder inside the simulated root, the working
// folder of the process while it lasts; a line with a word holding '/' is
// not run, so every file a command line names (its input, an output file,
// a log) lies in that folder. The input file bears the extension its
// command asks for (a command refuses a file name without it before it
// reads the file). The program's standard output of the last run is kept
// in a file outside the run folder (output() reads it), and so are its
// errors; its questions read the end of input. A sanitizer's report made
// while a line runs goes to the process's own standard error all the same.
// With VELDRAN_FUZZ_SHOW_RUN set (to anything but 0), each run's line, exit
// code, output and errors follow it on the process's standard error: for
// replaying one input by hand.
#pragma once

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

// The sanitizers' own call, present only in a build with one.
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);

class FuzzProgram {
public:
    // The word that stands for the input file on a command line.
    static constexpr const char* InputWord = "@";

    // What a run's program is handed as its library: the back end's own
    // unless a target asks for another.
    using LibraryMaker = std::unique_ptr<NexlorPlugin> (*)();
    static std::unique_ptr<NexlorPlugin> backEnd() { return std::unique_ptr<NexlorPlugin>(new (std::nothrow) QorLib()); }

    // A change to the "mixed" machine the runs after this one start on (a
    // target's start-up sets it before its first input); null for the
    // machine as it is.
    using MachineShape = void (*)(Sim::Machines::MachineSpec&);
    static void shapeMachine(MachineShape shape)
    {
        FuzzProgram& program = instance();
        if (program.shape_ != shape)
            program.changed_ = true;
        program.shape_ = shape;
    }

    // The name of the input file in the run folder for the command
    // `commandWord`: a saved configuration for PLAYCONFIG, which takes only
    // a name holding ".xml"; an image or data file (".bin", which the
    // update commands ask for) for any other.
    static std::string inputFileFor(const std::string& commandWord)
    {
        return sameWord(commandWord.c_str(), "PLAYCONFIG") ? "input.xml" : "input.bin";
    }

    // Runs the program with `words` after its name ("@" naming the input
    // file, which holds `file`, by its whole path; its name is the one the
    // first word's command takes); the exit code, or -1 when the line was
    // not run.
    static int run(std::vector<std::string> words, const std::string& file, LibraryMaker library = backEnd)
    {
        FuzzProgram& program = instance();
        // A machine the last run may have changed is built afresh first:
        // with it goes the simulated root, and the run folder's path.
        if (program.changed_)
            program.build();
        const std::string input = inputFileFor(words.empty() ? std::string() : words[0]);
        for (std::string& word : words) {
            if (word == InputWord)
                word = program.folder_ + "/" + input;
            else if (word.find('/') != std::string::npos || word.find('\0') != std::string::npos)
                return -1;
        }
        program.prepare(input, file);
        const uint64_t changesBefore = Sim::Machines::changesTaken(*program.machine_);
        const int status = program.runLine(words, library);
        // Any run in which a controller took a change, however it ended.
        program.changed_ = Sim::Machines::changesTaken(*program.machine_) != changesBefore;
        return status;
    }

    // The text of the file at `path` (as the program names it: "/var/log/
    // play.log") that the last run left in the simulated root; empty when
    // there is none.
    static std::string leftFile(const std::string& path)
    {
        return readFile(instance().environment_->kernel().root() + path);
    }

    // What the last run wrote on its standard output.
    static std::string output() { return readFile(instance().outputPath()); }

private:
    static FuzzProgram& instance()
    {
        static FuzzProgram* program = new FuzzProgram();
        return *program;
    }

    FuzzProgram() { build(); }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string outputPath() const { return environment_->kernel().root() + "/fuzz-output.txt"; }
    std::string errorsPath() const { return environment_->kernel().root() + "/fuzz-errors.txt"; }

    static bool showsRuns()
    {
        const char* show = std::getenv("VELDRAN_FUZZ_SHOW_RUN");
        return show != nullptr && *show != '\0' && std::strcmp(show, "0") != 0;
    }

    // The line just run, its exit code, output and errors, on the
    // process's standard error.
    void showRun(const std::vector<std::string>& line, int status) const
    {
        std::string text = "fuzz run:";
        for (const std::string& word : line)
            text += " " + word;
        text += "\nexit code: " + std::to_string(status) + "\n--- output\n" + readFile(outputPath()) +
                "--- errors\n" + readFile(errorsPath()) + "---\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }

    void build()
    {
        machine_.reset();
        environment_.reset();
        environment_.reset(new Sim::Environment());
        Sim::Machines::MachineSpec spec;
        std::string error;
        if (!Sim::Machines::describeMachine(Sim::Machines::DefaultMachine, spec, error))
            std::abort();
        if (shape_ != nullptr)
            shape_(spec);
        machine_.reset(new Sim::Machines::BuiltMachine(Sim::Machines::buildMachine(spec, environment_->kernel())));
        folder_ = environment_->kernel().root() + "/run";
        std::filesystem::create_directories(folder_);
        changed_ = false;
    }

    void prepare(const std::string& input, const std::string& file)
    {
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        std::error_code ignored;
        for (const char* folder : {"/run", "/var/log", "/tmp"}) {
            const std::string path = environment_->kernel().root() + folder;
            std::filesystem::remove_all(path, ignored);
            std::filesystem::create_directories(path, ignored);
        }
        std::ofstream(folder_ + "/" + input, std::ios::binary).write(file.data(), file.size());
    }

    // The line run in the run folder, with standard input reading nothing
    // and standard output and error into their files; the process's own
    // working folder and streams are back in place after it.
    int runLine(const std::vector<std::string>& words, LibraryMaker library)
    {
        const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (here < 0 || ::chdir(folder_.c_str()) != 0)
            std::abort();
        std::vector<std::string> line(1, "veldran");
        line.insert(line.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : line)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        std::fflush(stdout);
        std::fflush(stderr);
        const int targets[3] = {
            ::open("/dev/null", O_RDONLY | O_CLOEXEC),
            ::open(outputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
            ::open(errorsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
        };
        const int saved[3] = {::dup(0), ::dup(1), ::dup(2)};
        for (int fd = 0; fd < 3; ++fd)
            if (targets[fd] < 0 || saved[fd] < 0 || ::dup2(targets[fd], fd) < 0)
                std::abort();
        reportTo(saved[2]);
        const int status = Frontend::runProgram(static_cast<int>(line.size()), argv.data(), library);
        std::fflush(stdout);
        std::fflush(stderr);
        std::clearerr(stdin);
        for (int fd = 0; fd < 3; ++fd)
            if (::dup2(saved[fd], fd) < 0)
                std::abort();
        reportTo(2);
        for (int fd = 0; fd < 3; ++fd) {
            ::close(saved[fd]);
            ::close(targets[fd]);
        }
        if (showsRuns())
            showRun(line, status);
        if (::fchdir(here) != 0)
            std::abort();
        ::close(here);
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        return status;
    }

    // Where a sanitizer writes its report: `fd`, the process's standard
    // error whatever descriptor 2 is while a line runs. Nothing in a build
    // without a sanitizer, nor when the sanitizer's options give it a log
    // path of its own.
    static void reportTo(int fd)
    {
        static const bool ownPath = [] {
            for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
                const char* options = std::getenv(name);
                if (options != nullptr && std::strstr(options, "log_path=") != nullptr)
                    return true;
            }
            return false;
        }();
        if (__sanitizer_set_report_fd != nullptr && !ownPath)
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    }

    std::unique_ptr<Sim::Environment> environment_;
    std::unique_ptr<Sim::Machines::BuiltMachine> machine_;
    std::string folder_;
    bool changed_ = false;
    MachineShape shape_ = nullptr;
};
