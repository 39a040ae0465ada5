// veldran-bench [--smoke] [--sizes=8,16,...] [--runs=5] [--csv=FILE]
//               [--kinds-csv=FILE] [--repeats=10]
//
// Runs GETCONFIG n AL, LIST n and GETVERSION n through the program's front
// end over the large-N simulated machines (controller 1 is the framework
// family's, controller 2 the firmware API's), each a whole invocation in a
// child process, and prints what each sent, its CPU and wall time (median
// of the runs), its peak memory and its file-system calls, and checks that
// the controller measured lists the whole machine (N drives, N/8 arrays,
// N/4 logical drives). Then it reads a saved configuration whose one
// element carries 25,000, 50,000 and 200,000 extra attributes, and ones
// of 20,000 to 160,000 controllers nested in as many unknown elements, of
// as many one-member logical drives on as many drives and of one RAID 0
// of as many members, and of 2,500 to 20,000 drive-less controllers and
// of as many framework-family arrays, and prints each read's CPU time. --smoke runs N = 8 once, and the smallest read of each.
#include "bench/BenchReport.h"
#include "bench/InvocationRun.h"
#include "bench/SavedFileRead.h"
#include "frontend/entry/CommandTable.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <strings.h>
#include <utility>

namespace {

struct Options {
    std::vector<unsigned> sizes{8, 16, 32, 64, 128, 256};
    unsigned runs = 5;
    std::string csv;
    std::string kindsCsv;
    std::size_t repeatsShown = 10;
    bool smoke = false;
};

bool numberOf(const std::string& text, unsigned long low, unsigned long high, unsigned& value)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const auto valueOf = [&](const char* name) { return word.substr(std::strlen(name)); };
        unsigned value = 0;
        if (word == "--smoke") {
            options.sizes = {Sim::Machines::LargeMinimum};
            options.runs = 1;
            options.smoke = true;
        } else if (word.rfind("--sizes=", 0) == 0) {
            options.sizes.clear();
            std::istringstream list(valueOf("--sizes="));
            std::string size;
            while (std::getline(list, size, ',')) {
                if (!numberOf(size, Sim::Machines::LargeMinimum, Sim::Machines::LargeMaximum, value))
                    return false;
                options.sizes.push_back(value);
            }
            if (options.sizes.empty())
                return false;
        } else if (word.rfind("--runs=", 0) == 0 && numberOf(valueOf("--runs="), 1, 100, value)) {
            options.runs = value;
        } else if (word.rfind("--repeats=", 0) == 0 && numberOf(valueOf("--repeats="), 0, 10000, value)) {
            options.repeatsShown = value;
        } else if (word.rfind("--csv=", 0) == 0) {
            options.csv = valueOf("--csv=");
        } else if (word.rfind("--kinds-csv=", 0) == 0) {
            options.kindsCsv = valueOf("--kinds-csv=");
        } else {
            return false;
        }
    }
    std::sort(options.sizes.begin(), options.sizes.end());
    options.sizes.erase(std::unique(options.sizes.begin(), options.sizes.end()), options.sizes.end());
    return true;
}

// True when the program's command table has `word` with a class built in.
bool programHas(const std::string& word)
{
    size_t count = 0;
    const CommandRow* rows = commandRows(count);
    for (size_t i = 0; i < count; ++i)
        if (strcasecmp(rows[i].word, word.c_str()) == 0)
            return rows[i].create != nullptr;
    return false;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs one row `runs` times; the figures are the medians, the commands the
// first run's.
Bench::BenchRow measure(unsigned family, const std::vector<std::string>& words, unsigned drives, unsigned runs)
{
    Bench::BenchRow row;
    row.family = family;
    for (const std::string& word : words)
        row.command += (row.command.empty() ? "" : " ") + word;
    row.drives = drives;
    row.available = programHas(words.front());
    if (!row.available)
        return row;
    std::vector<double> cpu, system, faults, wall, peak, program;
    const std::string machine = "large-" + std::to_string(drives);
    for (unsigned run = 0; run < runs; ++run) {
        Bench::InvocationResult result = Bench::runInvocation(machine, words);
        if (!result.ran) {
            row.failure = result.failure;
            return row;
        }
        if (run == 0) {
            row.tally = result.tally;
            row.exitCode = result.exitCode;
            row.fileSystem = result.fileSystem;
            row.listing = result.listing;
        }
        cpu.push_back(result.cpuMilliseconds);
        system.push_back(result.systemMilliseconds);
        faults.push_back(double(result.pageFaults));
        wall.push_back(result.wallMilliseconds);
        peak.push_back(double(result.peakKiB));
        program.push_back(double(result.programKiB));
    }
    // Once more with the command cache on, for the repeats it answers.
    const Bench::InvocationResult cached = Bench::runInvocation(machine, words, true);
    row.cacheRan = cached.ran;
    if (cached.ran)
        row.cachedTally = cached.tally;
    row.cpuMilliseconds = median(cpu);
    row.systemMilliseconds = median(system);
    row.pageFaults = static_cast<long>(median(faults));
    row.wallMilliseconds = median(wall);
    row.peakKiB = static_cast<long>(median(peak));
    row.programKiB = static_cast<long>(median(program));
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: veldran-bench [--smoke] [--sizes=8,16,...] [--runs=1..100] [--csv=FILE] "
                             "[--kinds-csv=FILE] [--repeats=COUNT]\n");
        return 2;
    }
    std::vector<Bench::BenchRow> rows;
    for (unsigned family = 0; family < Bench::FamilyCount; ++family) {
        const std::string controller = std::to_string(family + 1);
        const std::vector<std::vector<std::string>> commands = {
            {"GETCONFIG", controller, "AL"}, {"LIST", controller}, {"GETVERSION", controller}};
        for (const auto& words : commands)
            for (unsigned drives : options.sizes) {
                rows.push_back(measure(family, words, drives, options.runs));
                std::fprintf(stderr, "veldran-bench: %s %s N=%u done\n", Bench::familyName(family),
                             rows.back().command.c_str(), drives);
            }
    }
    std::printf("Listing cost on the large-N simulated machines (median of %u run%s)\n\n", options.runs,
                options.runs == 1 ? "" : "s");
    Bench::printTable(stdout, rows);
    Bench::printKinds(stdout, rows);
    Bench::printRepeats(stdout, rows, options.repeatsShown);
    const std::vector<std::size_t> attributeCounts =
        options.smoke ? std::vector<std::size_t>{25000} : std::vector<std::size_t>{25000, 50000, 200000};
    std::vector<Bench::SavedFileReadRow> reads =
        Bench::measureSavedFileReads(Bench::SavedFileShape::ExtraAttributes, attributeCounts, options.runs);
    // Large files of many elements, each shape from its smallest count to
    // eight times that, doubling; --smoke keeps the smallest of each. A
    // framework array's elements are the largest: 20,000 of them make a
    // file of about 50 MB.
    const std::pair<Bench::SavedFileShape, std::size_t> largeShapes[] = {
        {Bench::SavedFileShape::NestedControllers, 20000}, {Bench::SavedFileShape::OneMemberLogicalDrives, 20000},
        {Bench::SavedFileShape::ManyControllers, 2500},    {Bench::SavedFileShape::FrameworkArrays, 2500},
        {Bench::SavedFileShape::WideRaidZero, 20000},
    };
    for (const auto& [shape, smallest] : largeShapes) {
        std::vector<std::size_t> counts{smallest};
        while (!options.smoke && counts.size() < 4)
            counts.push_back(counts.back() * 2);
        const std::vector<Bench::SavedFileReadRow> more = Bench::measureSavedFileReads(shape, counts, options.runs);
        reads.insert(reads.end(), more.begin(), more.end());
    }
    Bench::printSavedFileReads(stdout, reads);
    std::fflush(stdout);

    int status = 0;
    if (!options.csv.empty() && !Bench::writeCsv(options.csv, rows)) {
        std::fprintf(stderr, "veldran-bench: cannot write %s\n", options.csv.c_str());
        status = 1;
    }
    if (!options.kindsCsv.empty() && !Bench::writeKindsCsv(options.kindsCsv, rows)) {
        std::fprintf(stderr, "veldran-bench: cannot write %s\n", options.kindsCsv.c_str());
        status = 1;
    }
    // A saved file the reader takes or refuses other than it should was
    // not measured as meant.
    for (const Bench::SavedFileReadRow& read : reads)
        if (read.read != read.readExpected) {
            std::fprintf(stderr, "veldran-bench: the saved file of %zu %s was %s\n", read.attributes,
                         Bench::shapeName(read.shape), read.read ? "read" : "refused");
            status = 1;
        }
    // A run that did not report back, or whose listing misses part of its
    // machine, fails the benchmark; a command the program does not have yet
    // does not.
    for (const Bench::BenchRow& row : rows)
        if (Bench::broken(row)) {
            std::fprintf(stderr, "veldran-bench: %s %s N=%u is broken: %s\n", Bench::familyName(row.family),
                         row.command.c_str(), row.drives,
                         row.failure.empty() ? Bench::incompleteness(row).c_str() : row.failure.c_str());
            status = 1;
        }
    return status;
}
