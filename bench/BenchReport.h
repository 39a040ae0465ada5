// The benchmark's results: one row per family, command and drive count,
// printed as a table (with the commands by kind and the repeated requests
// beneath it) and written as CSV.
#pragma once

#include "bench/CommandTally.h"
#include "bench/InvocationRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

struct BenchRow {
    unsigned family = 0;
    std::string command;        // the program's words
    unsigned drives = 0;        // N
    bool available = true;      // false: the program has no such command
    std::string failure;        // a run that did not report back
    int exitCode = 0;
    double cpuMilliseconds = 0; // medians of the runs
    double systemMilliseconds = 0;
    long pageFaults = 0;
    double wallMilliseconds = 0;
    long peakKiB = 0;
    long programKiB = 0;
    CommandTally tally;         // of the first run (the same every run)
    FileSystemCalls fileSystem; // of the first run
    ControllerListing listing;  // of the first run
    // The same invocation once more with the command cache on, for the
    // repeats it answers; `cacheRan` false when that run did not report.
    bool cacheRan = false;
    CommandTally cachedTally;
};

// Of the row's own-family repeated sends, how many the command cache
// answers when on: those its cache-on run did not send again. The rest
// reach the controller however the cache is set.
uint64_t cacheAnswered(const BenchRow& row);
// Of one repeated request (a key of FamilyTally::repeats) of the row, the
// sends beyond the first that still went out with the cache on.
uint64_t repeatedWithCache(const BenchRow& row, const std::string& request);

// Why the row's listing is not what its machine holds (the controller
// measured reads as OK and has N drives and N/4 logical drives, and on the
// framework family N/8 arrays); empty when it is, and for a row that did
// not run.
std::string incompleteness(const BenchRow& row);
// True when a row ran and its listing is not complete, or did not report.
bool broken(const BenchRow& row);

// The row of the same family and command at the smallest drive count.
const BenchRow* baselineOf(const std::vector<BenchRow>& rows, const BenchRow& row);
// The row of the same family and command at the largest drive count.
const BenchRow* largestOf(const std::vector<BenchRow>& rows, const BenchRow& row);

void printTable(std::FILE* out, const std::vector<BenchRow>& rows);
void printKinds(std::FILE* out, const std::vector<BenchRow>& rows);
// The most repeated requests of each series at its smallest and largest N.
void printRepeats(std::FILE* out, const std::vector<BenchRow>& rows, std::size_t shown);
bool writeCsv(const std::string& path, const std::vector<BenchRow>& rows);
bool writeKindsCsv(const std::string& path, const std::vector<BenchRow>& rows);

} // namespace Bench
