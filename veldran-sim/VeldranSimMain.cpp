// The program over a simulated machine: the same front end, back end and
// libraries as veldran, with the simulated kernel in place of the Linux
// one. The first word names the machine ("list" names them all); the rest
// is the program's command line, handed on unchanged.
//
// --state=FILE before the machine word keeps the machine's state in FILE:
// the command lines of earlier runs in which a controller took a change are
// replayed on it first, their output discarded, and this run's command line
// is added when a controller took a change from it, however it ended (that
// of a run a signal ended with the number of changes the machine had taken
// from it, where its replay ends).
// Without it every run starts from the machine's first state. The
// machine's /var/log (the program's logs, the default support archive
// folder) is kept too, in the folder beside FILE that keptLogFolder names:
// the replayed runs write theirs in the run's own root, this run in the
// kept folder. What a kept run read of the files it named, as the program
// read it, is kept as well, beside FILE in the folder keptFilesFolder
// names, and a replay reads and writes copies of them in the run's own
// root.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/CommandLineSecrets.h"
#include "frontend/entry/ProgramEntry.h"
#include "frontend/output/StandardOutputCheck.h"
#include "fsaapi/base/tracing/FsaEnableDebugLogs.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/drives/KeptSecret.h"
#include "simulator/kernel/AboveStandardStreams.h"
#include "simulator/kernel/ShownFolders.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/kernel/SimulatedRunRoot.h"
#include "simulator/machines/kept/ChangeLimit.h"
#include "simulator/machines/kept/KeptFiles.h"
#include "simulator/machines/kept/KeptRuns.h"
#include "simulator/machines/kept/NamedFileReads.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "veldran-sim/RunEnd.h"
#include "veldran-sim/SimUsage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* StateOption = "--state=";

int runOnce(const std::string& program, const Sim::Machines::CommandLine& words)
{
    std::vector<std::string> line(1, program);
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : line)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const int status = Frontend::runProgram(static_cast<int>(line.size()), argv.data(), []() -> std::unique_ptr<NexlorPlugin> {
        return std::unique_ptr<NexlorPlugin>(new (std::nothrow) QorLib());
    });
    Sim::Machines::wipeCommandLine(line);
    std::fflush(stdout);
    std::fflush(stderr);
    // Each run opens the adapters and the library's logs afresh, with the
    // logs on: a replayed run's "nologs" (or image update) turned them off
    // for that run alone.
    UtilFreeHandleResources();
    StorDebugDeleteAll();
    disableDebugLog = false;
    FsaEnableDebugLogs();
    SimRunEnd::forgetArraysKeptOnlyInMemory();
    return status;
}

// The standard streams pointed elsewhere for a while, and put back as they
// were (one that was closed is closed again).
class StandardStreamsAside {
public:
    // Each pointed at `target`; false from good() when one cannot be.
    explicit StandardStreamsAside(int target)
    {
        for (int stream = 0; stream < 3; ++stream) {
            m_saved[stream] = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
            m_good = m_good && (m_saved[stream] >= 0 || errno == EBADF) && ::dup2(target, stream) >= 0;
        }
    }
    ~StandardStreamsAside()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        std::clearerr(stdin);
        for (int stream = 0; stream < 3; ++stream) {
            if (m_saved[stream] < 0) {
                ::close(stream);
                continue;
            }
            ::dup2(m_saved[stream], stream);
            ::close(m_saved[stream]);
        }
    }
    StandardStreamsAside(const StandardStreamsAside&) = delete;
    StandardStreamsAside& operator=(const StandardStreamsAside&) = delete;
    bool good() const { return m_good; }

private:
    int m_saved[3] = {-1, -1, -1};
    bool m_good = true;
};

// The earlier runs replayed on `machine` with their output (and any
// question they ask) going nowhere; the files they name are the copies kept
// in `keptFiles`, copied again below `scratch` for each run. A run a signal
// ended is replayed as far as it went.
bool replay(const std::string& program, const std::vector<Sim::Machines::KeptRun>& runs, Sim::Kernel& kernel,
            const Sim::Machines::BuiltMachine& machine, const std::string& keptFilesGiven,
            const std::string& scratchGiven, std::string& error)
{
    // Named from the root of the file tree: the replay works in a folder of
    // its own.
    std::error_code failed;
    const std::string keptFiles = std::filesystem::absolute(keptFilesGiven, failed).string();
    const std::string scratch = std::filesystem::absolute(scratchGiven, failed).string();
    if (failed) {
        error = "cannot name the kept files " + keptFilesGiven + ": " + failed.message();
        return false;
    }
    const int nowhere = Sim::aboveStandardStreams(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (nowhere < 0) {
        error = std::string("cannot open /dev/null: ") + std::strerror(errno);
        return false;
    }
    bool quiet = true;
    {
        const StandardStreamsAside aside(nowhere);
        // A replay works in a folder of the run's root: a bare name it
        // writes (a log a kept run named without a folder) is written there,
        // not in the user's working folder.
        const int savedFolder = Sim::aboveStandardStreams(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const std::string working = scratch + "/working";
        std::filesystem::create_directories(working, failed);
        quiet = aside.good() && savedFolder >= 0 && !failed && ::chdir(working.c_str()) == 0;
        Sim::setReplayingKeptRuns(true);
        if (quiet)
            for (const Sim::Machines::KeptRun& run : runs) {
                Sim::Machines::CommandLine resolved;
                if (!Sim::Machines::resolveKeptFiles(run.words, keptFiles, scratch, resolved, error)) {
                    quiet = false;
                    break;
                }
                const Sim::Machines::ChangeLimit asFarAsItWent(kernel, machine, run.changesTaken);
                runOnce(program, resolved);
            }
        Sim::setReplayingKeptRuns(false);
        if (savedFolder >= 0) {
            quiet = ::fchdir(savedFolder) == 0 && quiet;
            ::close(savedFolder);
        }
    }
    ::close(nowhere);
    return quiet;
}

// The places in `words` of the secrets the program itself takes out of
// its command line, by the same reading of the words (mistyped lines too).
std::vector<std::size_t> programSecretWords(const Sim::Machines::CommandLine& words)
{
    std::vector<char*> line;
    line.push_back(const_cast<char*>("veldran"));
    for (const std::string& word : words)
        line.push_back(const_cast<char*>(word.c_str()));
    line.push_back(nullptr);
    const int count = 1 + static_cast<int>(Sim::Machines::wordsBeforeOptions(words));
    std::vector<std::size_t> places;
    for (int index : Frontend::secretWordIndices(count, line.data()))
        if (index >= 1)
            places.push_back(static_cast<std::size_t>(index - 1));
    return places;
}

// Adds `words` to the runs file `statePath` (`changesTaken` as KeptRun
// keeps it). A kept run names the copies of the files it named, as `reads`
// took them when the program read them, so that a replay reads what this
// run read and writes nothing the user named; `notes` says what of them
// is kept short.
bool keepRun(const std::string& statePath, const Sim::Machines::CommandLine& words,
             const Sim::Machines::NamedFileReads& reads, std::vector<std::string>& notes, std::string& error,
             uint64_t changesTaken = 0)
{
    Sim::Machines::CommandLine keptWords;
    const bool kept =
        Sim::Machines::keepNamedFiles(words, reads, Sim::Machines::keptFilesFolder(statePath), keptWords, notes,
                                      error) &&
        Sim::Machines::appendKeptRun(statePath, keptWords, error, programSecretWords(words), changesTaken);
    Sim::Machines::wipeCommandLine(keptWords);
    return kept;
}

// Said before the run when its line could not be added to the runs file
// `statePath` (it, or the folder it would be made in, refuses this user's
// writes), so that a change the run makes is known not to be kept before
// the run says how it went.
void sayWhenUnkeepable(const std::string& statePath)
{
    // Opened as the line is added (nothing is written), or for a file not
    // there yet its folder looked at.
    const int fd = ::open(statePath.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    int refusal = errno;
    const std::string folder = std::filesystem::path(statePath).parent_path().string();
    if (refusal == ENOENT) {
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0)
            return;
        refusal = errno;
    }
    std::fprintf(stderr, "veldran-sim: cannot keep the state in %s: %s; a change this run makes is not kept\n",
                 statePath.c_str(), std::strerror(refusal));
    std::fflush(stderr);
}

// Says `text` on standard error in one write, not through the stream that
// another thread may be writing (and holding) when a signal comes.
void sayAtOnce(const std::string& text)
{
    const std::string line = "veldran-sim: " + text + "\n";
    const ssize_t written = ::write(2, line.data(), line.size());
    (void)written;
}

} // namespace

int main(int argc, char** argv)
{
    std::string statePath;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], StateOption, std::strlen(StateOption)) == 0) {
        statePath = argv[1] + std::strlen(StateOption);
        first = 2;
        if (statePath.empty()) {
            std::fprintf(stderr, "veldran-sim: %s needs a file name\n", StateOption);
            return 2;
        }
    }
    if (argc <= first) {
        SimUsage::printUsage(stderr);
        return 2;
    }
    // The simulator's own words reach standard output whole, or it says so
    // and fails, as the program's do.
    if (SimUsage::asksForHelp(argv[first])) {
        startStandardOutputCheck();
        SimUsage::printHelp(stdout);
        return finishStandardOutputCheck(0);
    }
    const std::string machineName = argv[first];
    if (machineName == "list") {
        // The summaries start in one column, past the longest name.
        const auto machines = Sim::Machines::machineList();
        int width = 0;
        for (const auto& machine : machines)
            width = std::max(width, static_cast<int>(machine.first.size()));
        startStandardOutputCheck();
        for (const auto& machine : machines)
            std::printf("%-*s  %s\n", width, machine.first.c_str(), machine.second.c_str());
        return finishStandardOutputCheck(0);
    }
    // A name that names no machine is refused before the state is touched:
    // it leaves no folder, lock or log behind. The refusal says where the
    // names are listed, by this program and by the script that runs it.
    {
        Sim::Machines::MachineSpec named;
        std::string unknown;
        if (!Sim::Machines::describeMachine(machineName, named, unknown)) {
            std::fprintf(stderr,
                         "veldran-sim: %s; \"veldran-sim list\" (or scripts/veldran --simulated=list) names them\n",
                         unknown.c_str());
            return 2;
        }
    }

    // As the program does first of all: the secret words of its line leave
    // the process's argument vector (readable in /proc/<pid>/cmdline) before
    // the machine is built; the words kept below are private copies, wiped
    // when they go.
    std::vector<char*> programLine(1, argv[0]);
    programLine.insert(programLine.end(), argv + first + 1, argv + argc);
    programLine.push_back(nullptr);
    const int programWords = static_cast<int>(programLine.size()) - 1;
    struct WipedWords {
        Sim::Machines::CommandLine line;
        ~WipedWords() { Sim::Machines::wipeCommandLine(line); }
    } typed;
    {
        Frontend::CommandLineSecrets secrets(programWords, programLine.data(),
                                             Frontend::commandWordCount(programWords, programLine.data()));
        typed.line.assign(secrets.words() + 1, secrets.words() + programWords);
    }
    const Sim::Machines::CommandLine& words = typed.line;

    std::vector<Sim::Machines::KeptRun> kept;
    std::string error;
    // The state is this run's alone from its replay to its own line: a
    // second run on it waits.
    struct HeldState {
        int fd = -1;
        ~HeldState()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } held;
    if (!statePath.empty()) {
        held.fd = Sim::Machines::holdKeptState(
            statePath,
            [&statePath] {
                std::fprintf(stderr, "veldran-sim: waiting for another run on %s to end\n", statePath.c_str());
                std::fflush(stderr);
            },
            error);
        if (held.fd < 0) {
            std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
            return 2;
        }
    }
    if (!statePath.empty() && !Sim::Machines::readKeptRuns(statePath, kept, error)) {
        std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
        return 2;
    }

    // The run's root is made in the temporary folder.
    if (!Sim::usableTemporaryFolder(error)) {
        std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
        return 2;
    }
    // Roots of runs ended by a signal that could not be caught.
    Sim::clearAbandonedRunRoots();
    // The kept /var/log folder is made for this run, and left only when
    // the run wrote something there.
    const std::string logFolder = statePath.empty() ? std::string() : Sim::Machines::keptLogFolder(statePath);
    struct stat seen {};
    const std::string madeLogFolder = !logFolder.empty() && ::lstat(logFolder.c_str(), &seen) != 0 ? logFolder : "";

    int status = 0;
    // The kept /var/log folder as it was checked, held while the run
    // writes there.
    int keptLogs = -1;
    Sim::holdRunEndingSignals();
    {
        // The simulated root lives for the run and is removed after it,
        // also when a signal ends the run. A machine the temporary folder
        // cannot hold whole (a full file system) is refused, never run as
        // the part of it that was written.
        std::unique_ptr<Sim::Environment> made;
        try {
            made = std::make_unique<Sim::Environment>();
        }
        catch (const std::system_error& unmade) {
            std::fprintf(stderr, "veldran-sim: %s\n", Sim::unusableTemporaryFolder(unmade.what()).c_str());
            return 2;
        }
        Sim::Environment& environment = *made;
        Sim::SimulatedRunRoot root(environment.kernel().root(), madeLogFolder);
        Sim::Machines::BuiltMachine machine;
        bool built = false;
        try {
            built = Sim::Machines::buildNamedMachine(machineName, environment.kernel(), machine, error);
        }
        catch (const std::system_error& unwritten) {
            error = Sim::unusableTemporaryFolder(unwritten.what());
        }
        if (!built) {
            std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
            return 2;
        }
        std::fprintf(stderr, "veldran-sim: simulated machine \"%s\": %s\n", machine.spec.name.c_str(),
                     machine.spec.summary.c_str());
        std::fflush(stderr);
        if (!kept.empty() && !replay(argv[0], kept, environment.kernel(), machine,
                                     Sim::Machines::keptFilesFolder(statePath),
                                     environment.kernel().root() + "/kept-files", error)) {
            std::fprintf(stderr, "veldran-sim: the kept state could not be replayed%s%s\n",
                         error.empty() ? "" : ": ", error.c_str());
            return 2;
        }
        if (!statePath.empty()) {
            keptLogs = Sim::Machines::keepLogFolder(environment.kernel().root(), logFolder, error);
            if (keptLogs < 0) {
                std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
                return 2;
            }
            // The program names a log file by where it is kept, not by the
            // run's root that is gone when the run ends.
            std::error_code failed;
            const std::filesystem::path shown = std::filesystem::absolute(logFolder, failed);
            Sim::showFolderAs(environment.kernel(), "/var/log", failed ? logFolder : shown.string());
        }

        // A run is kept exactly when a controller took a change from it,
        // whatever its exit code: a refusal, a display, a help request or a
        // word that names no command takes none. A signal that ends the run
        // after a change keeps it as far as it went: the controllers take
        // nothing more, and the number of changes they took is kept with
        // its line.
        const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
        // What the run reads of the files it names is taken as it reads
        // it, for the replays of a kept run.
        Sim::Machines::NamedFileReads reads(words, environment.kernel().root() + "/read-files");
        if (!statePath.empty()) {
            sayWhenUnkeepable(statePath);
            environment.kernel().watchOutsideFiles(&reads);
            // The run stops at its first request after the signal, not
            // once the thread that takes it is given the processor.
            environment.kernel().deviceRequests().holdWhen([&root] { return root.endingSignalSent(); });
            root.beforeEndingBySignal([&] {
                environment.kernel().deviceRequests().hold();
                // Nothing is read in once the watch is gone.
                environment.kernel().watchOutsideFiles(nullptr);
                const uint64_t changes = Sim::Machines::changesTaken(machine) - changesBefore;
                std::string failure;
                std::vector<std::string> notes;
                if (changes != 0 && !keepRun(statePath, words, reads, notes, failure, changes))
                    sayAtOnce(failure);
                for (const std::string& note : notes)
                    sayAtOnce(note);
            });
        }
        // The program's own name stays first; the machine word is the
        // simulator's, not the program's.
        status = runOnce(argv[0], words);
        // From here a signal waits until the run is kept as it ended.
        root.finishingRun();
        environment.kernel().deviceRequests().holdWhen(nullptr);
        environment.kernel().watchOutsideFiles(nullptr);
        std::vector<std::string> notes;
        if (!statePath.empty() && Sim::Machines::changesTaken(machine) != changesBefore &&
            !keepRun(statePath, words, reads, notes, error)) {
            std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
            status = status == 0 ? 2 : status;
        }
        for (const std::string& note : notes)
            std::fprintf(stderr, "veldran-sim: %s\n", note.c_str());
    }
    if (keptLogs >= 0)
        ::close(keptLogs);
    if (!madeLogFolder.empty())
        ::rmdir(madeLogFolder.c_str()); // refused unless empty
    return status;
}
