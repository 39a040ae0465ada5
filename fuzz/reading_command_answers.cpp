// Whole runs of the commands that read what a controller holds (the
// listing, status, the logs, SMART, phy error logs, expanders, performance
// and the support archive) on a simulated machine of one controller, in
// which the input changes the controller's answers after the simulated
// controller made them (fuzz/AlteredAnswersRun.h): the first byte picks
// the machine, the second the command line, and the bytes after them are
// the changes. A run may report what it finds wrong, but never overruns,
// leaks, crashes or walks for ever.
#include "fuzz/AlteredAnswersRun.h"
#include "fuzz/FuzzCommandLine.h"

#include <cstddef>
#include <cstdint>

namespace {

// The command lines, on the machine's one controller; the drive addresses
// are those the machines' drives have.
constexpr const char* Lines[] = {
    "LIST",
    "GETSTATUS 1",
    "GETLOGS 1 DEVICE",
    "GETLOGS 1 DEAD",
    "GETLOGS 1 EVENT",
    "GETLOGS 1 STATS",
    "GETLOGS 1 UART",
    "GETLOGS 1 MONITOR",
    "GETLOGS 1 CACHE LOGICALDRIVE ALL",
    "GETSMARTSTATS 1",
    "GETSMARTSTATS 1 tabular",
    "SMARTSTATS 1 0 0",
    "SMARTSTATS 1 0 7",
    "PHYERRORLOG 1",
    "PHYERRORLOG 1 DEVICE ALL",
    "EXPANDERLIST 1",
    "GETPERFORM 1",
    "SAVESUPPORTARCHIVE",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    AlteredAnswersRun::run(splitWords(Lines[data[1] % (sizeof Lines / sizeof Lines[0])]), data[0], data + 2, size - 2);
    return 0;
}
