/*
 * Measures one run of the program in a forked child and carries the figures back as text.
 * runInvocation opens a pipe and a temporary file for the child's errors, then forks; in the
 * child, runChild builds the machine, takes readings around Frontend::runProgram and sends what
 * reportOf composes. The parent reads the pipe to its end, waits for the child, and lets
 * readReport fill the result if the child exited with 0. reportOf and readReport share a line
 * format, so a figure added to one needs the same tag and field order in the other.
 */
#include "bench/InvocationRun.h"
#include "simulator/kernel/SimulatedRunRoot.h"

#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/entry/ProgramEntry.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "transport/cache/CommandCache.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sstream>
#include <sys/resource.h>
#include <system_error>
#include <sys/wait.h>
#include <unistd.h>

namespace Bench {
namespace {

double milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

double processorMilliseconds(const rusage& usage) { return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime); }

long pageFaults(const rusage& usage) { return usage.ru_minflt + usage.ru_majflt; }

// The library object of a measured run: before it frees its tree, it counts
// what the tree holds of the controller the command named (1-based; 0 for
// none).
class CountingLibrary : public QorLib {
public:
    CountingLibrary(long controller, ControllerListing& listing) : controller_(controller), listing_(listing) {}
    // QorLib's own destructor runs after this body, so its tree can still be walked here.
    ~CountingLibrary() override
    {
        if (controller_ <= 0)
            return;
        // The counting is the benchmark's work, not the program's.
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        count();
        ::getrusage(RUSAGE_SELF, &after);
        listing_.countingMilliseconds = processorMilliseconds(after) - processorMilliseconds(before);
        listing_.countingSystemMilliseconds = milliseconds(after.ru_stime) - milliseconds(before.ru_stime);
        listing_.countingPageFaults = pageFaults(after) - pageFaults(before);
    }

private:
    void count()
    {
        // Controller 1 on the command line is looked up as 0. The cast also gives null when the
        // object found is not an Adapter; found then stays false and the figures stay zero.
        auto* adapter = dynamic_cast<Adapter*>(Frontend::findController(this, controller_ - 1));
        if (adapter == nullptr)
            return;
        listing_.found = true;
        listing_.statusOk = adapter->getAdapterStatus() == 0;
        listing_.drives = static_cast<unsigned>(Listing::below<HardDrive>(adapter, "HardDrive", false).size());
        listing_.arrays = static_cast<unsigned>(Listing::below<Array>(adapter, "Array", false).size());
        listing_.logicalDrives =
            static_cast<unsigned>(Listing::below<LogicalDrive>(adapter, "LogicalDrive", false).size());
    }

    long controller_;
    // Refers to the listing inside runChild's result, which has to outlive this object because the
    // destructor still writes to it.
    ControllerListing& listing_;
};

// The controller number of the command's words (its second word), or 0.
long controllerNamedBy(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return 0;
    char* end = nullptr;
    const long number = std::strtol(words[1].c_str(), &end, 10);
    // The whole word has to be a number above zero: "2" gives 2, while "2x", an empty word, "0"
    // and "-1" all give 0, which turns the counting off.
    return end != words[1].c_str() && *end == '\0' && number > 0 ? number : 0;
}

// The report a child writes: one line per figure, tab-separated.
std::string reportOf(const InvocationResult& result)
{
    // Numbers go through the stream's default format of six significant digits, so 1234.567 ms
    // arrives in the parent as 1234.57. The counting's own cost is not sent, as runChild has
    // already subtracted it.
    std::ostringstream out;
    out << "exit\t" << result.exitCode << "\ncpu\t" << result.cpuMilliseconds << "\nsystem\t"
        << result.systemMilliseconds << "\nfaults\t" << result.pageFaults << "\nwall\t" << result.wallMilliseconds
        << "\nprogram\t" << result.programKiB << "\nioctls\t" << result.tally.ioctls << '\n';
    const FileSystemCalls& calls = result.fileSystem;
    out << "files\t" << calls.stat << '\t' << calls.access << '\t' << calls.open << '\t' << calls.readlink << '\t'
        << calls.directories << '\n';
    const ControllerListing& listing = result.listing;
    out << "listing\t" << listing.found << '\t' << listing.statusOk << '\t' << listing.drives << '\t'
        << listing.arrays << '\t' << listing.logicalDrives << '\n';
    for (unsigned f = 0; f < FamilyCount; ++f) {
        for (const auto& kind : result.tally.families[f].kinds)
            out << "kind\t" << f << '\t' << kind.second << '\t' << kind.first << '\n';
        for (const auto& repeat : result.tally.families[f].repeats)
            out << "repeat\t" << f << '\t' << repeat.second << '\t' << repeat.first << '\n';
    }
    return out.str();
}

void readReport(const std::string& text, InvocationResult& result)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string what;
        std::getline(fields, what, '\t');
        // A line with the fields kind, 1, 12, NAME adds 12 to NAME in family 1 and to that
        // family's commands. The totals are not sent but summed up here from the lines.
        if (what == "kind" || what == "repeat") {
            unsigned family = 0;
            uint64_t count = 0;
            fields >> family >> count;
            // Takes the tab that the number extraction left behind; otherwise it would become the
            // first character of the name.
            fields.get();
            std::string name;
            std::getline(fields, name);
            if (family >= FamilyCount)
                continue;
            FamilyTally& tally = result.tally.families[family];
            if (what == "kind") {
                tally.kinds[name] += count;
                tally.commands += count;
            } else {
                tally.repeats[name] += count;
                tally.repeated += count;
            }
        } else if (what == "exit") {
            fields >> result.exitCode;
        } else if (what == "cpu") {
            fields >> result.cpuMilliseconds;
        } else if (what == "system") {
            fields >> result.systemMilliseconds;
        } else if (what == "faults") {
            fields >> result.pageFaults;
        } else if (what == "wall") {
            fields >> result.wallMilliseconds;
        } else if (what == "program") {
            fields >> result.programKiB;
        } else if (what == "ioctls") {
            fields >> result.tally.ioctls;
        } else if (what == "files") {
            FileSystemCalls& calls = result.fileSystem;
            fields >> calls.stat >> calls.access >> calls.open >> calls.readlink >> calls.directories;
        } else if (what == "listing") {
            ControllerListing& listing = result.listing;
            fields >> listing.found >> listing.statusOk >> listing.drives >> listing.arrays >> listing.logicalDrives;
        }
    }
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text: after 65536 of 100000 bytes the next round sends
        // the remaining 34464.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The child's whole work; returns its exit status.
int runChild(const std::string& machineName, const std::vector<std::string>& words, bool commandCache, int reportFd)
{
    // Input and output go to /dev/null, so the program reads end of file and prints nowhere;
    // standard error stays on the parent's temporary file. The return values tell failures apart:
    // 3 for this step, 4 for the machine, 5 for a change of folder, 6 for the report.
    const int quiet = ::open("/dev/null", O_RDWR);
    if (quiet < 0 || ::dup2(quiet, 0) < 0 || ::dup2(quiet, 1) < 0)
        return 3;
    InvocationResult result;
    {
        Sim::Environment environment;
        Sim::Machines::BuiltMachine machine;
        std::string error;
        if (!Sim::Machines::buildNamedMachine(machineName, environment.kernel(), machine, error)) {
            std::fprintf(stderr, "veldran-bench: %s\n", error.c_str());
            return 4;
        }
        // Files the program writes to its working folder go with the root.
        if (::chdir(environment.kernel().root().c_str()) != 0)
            return 5;
        // The tally taken after the run must hold the program's calls alone, none from building
        // the machine.
        environment.kernel().clearCalls();

        std::vector<std::string> arguments{"veldran"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of arguments, so that vector must not change from
        // here on. argv ends with a null pointer that the count passed to runProgram leaves out.
        for (std::string& argument : arguments)
            argv.push_back(&argument[0]);
        argv.push_back(nullptr);

        if (commandCache) {
            SetCommandCacheState(true);
            SetDefaultCacheFlag(true);
        }
        const long controller = controllerNamedBy(words);
        ControllerListing& listing = result.listing;
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        startCountingFileSystemCalls();
        // The library made here has to be destroyed before runProgram returns, or the counting
        // costs subtracted below are still zero. A failed allocation gives a null pointer, not an
        // exception.
        result.exitCode = Frontend::runProgram(static_cast<int>(arguments.size()), argv.data(),
                                               [controller, &listing]() -> std::unique_ptr<NexlorPlugin> {
                                                   return std::unique_ptr<NexlorPlugin>(
                                                       new (std::nothrow) CountingLibrary(controller, listing));
                                               });
        std::fflush(stdout);
        result.fileSystem = stopCountingFileSystemCalls();
        const auto end = std::chrono::steady_clock::now();
        ::getrusage(RUSAGE_SELF, &after);
        // With 120 ms between the readings and 15 ms spent counting, the program is charged 105
        // ms.
        result.cpuMilliseconds =
            processorMilliseconds(after) - processorMilliseconds(before) - listing.countingMilliseconds;
        result.systemMilliseconds = milliseconds(after.ru_stime) - milliseconds(before.ru_stime) -
                                    listing.countingSystemMilliseconds;
        result.pageFaults = pageFaults(after) - pageFaults(before) - listing.countingPageFaults;
        // No counting time is taken off here, so the wall time includes it.
        result.wallMilliseconds = std::chrono::duration<double, std::milli>(end - start).count();
        // ru_maxrss is a peak that never falls, so this is 0 when the program stays below what
        // building the machine had already reached.
        result.programKiB = after.ru_maxrss - before.ru_maxrss;
        result.tally = tallyCommands(machine, environment.kernel());
        // Leaves the simulated root before the environment is destroyed at the end of the block.
        if (::chdir("/") != 0)
            return 5;
    }
    return writeAll(reportFd, reportOf(result)) ? 0 : 6;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// What the child wrote to its standard error, for a run that failed.
std::string contentsOf(std::FILE* file)
{
    std::string text;
    // The child wrote through a descriptor that shares this file's position, which therefore
    // stands after its last output.
    std::rewind(file);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    return text;
}

} // namespace

InvocationResult runInvocation(const std::string& machine, const std::vector<std::string>& words, bool commandCache)
{
    InvocationResult result;
    int channel[2];
    std::FILE* errors = std::tmpfile();
    if (errors == nullptr || ::pipe(channel) != 0) {
        result.failure = std::string("no pipe or temporary file: ") + std::strerror(errno);
        if (errors != nullptr)
            std::fclose(errors);
        return result;
    }
    // Empties the buffers before fork copies them; otherwise the child could write the parent's
    // pending text as well.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        result.failure = std::string("fork: ") + std::strerror(errno);
        ::close(channel[0]);
        ::close(channel[1]);
        std::fclose(errors);
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        ::dup2(fileno(errors), 2);
        int status = 4;
        try {
            status = runChild(machine, words, commandCache, channel[1]);
        } catch (const std::system_error& unmade) {
            // The simulated machine could not be written whole (a full
            // temporary folder): the run is refused, as veldran-sim does.
            std::fprintf(stderr, "veldran-bench: %s\n", Sim::unusableTemporaryFolder(unmade.what()).c_str());
        }
        // _exit skips the stdio flush and the exit handlers inherited from the parent, so the
        // messages are pushed out by hand.
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(channel[1]);
    // Read before waiting: a report larger than the pipe's capacity would leave the child blocked
    // in write and the parent blocked in wait4. The parent's own write end is closed first, or end
    // of file would never come.
    const std::string report = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakKiB = usage.ru_maxrss;
    // The child's status only says whether the measurement worked. The program's own exit code
    // travels in the report, so a run in which the program fails still counts as ran.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        readReport(report, result);
        result.ran = true;
    } else {
        result.failure = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                             : "child exit status " + std::to_string(WEXITSTATUS(status));
        const std::string said = contentsOf(errors);
        if (!said.empty())
            result.failure += "\n" + said;
    }
    std::fclose(errors);
    return result;
}

} // namespace Bench
