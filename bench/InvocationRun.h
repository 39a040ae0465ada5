// One whole invocation of the program (start-up included) over a freshly
// built simulated machine, in a child process of its own so that its
// memory peak and its CPU time are its alone and no state survives it.
#pragma once

#include "bench/CommandTally.h"
#include "bench/FileSystemCalls.h"

#include <string>
#include <vector>

namespace Bench {

// What the library object held of the controller the command named, read
// from its tree when the run ends.
struct ControllerListing {
    bool found = false;      // the command named a controller the tree has
    bool statusOk = false;   // its status is OK
    unsigned drives = 0;     // hard drives below it
    unsigned arrays = 0;
    unsigned logicalDrives = 0;
    double countingMilliseconds = 0; // the counting's own CPU time, not the program's
    double countingSystemMilliseconds = 0; // of that, in the kernel
    long countingPageFaults = 0;     // the counting's own page faults
};

struct InvocationResult {
    bool ran = false;          // the child reported back
    std::string failure;       // why not, when it did not
    int exitCode = 0;          // the program's exit code
    double cpuMilliseconds = 0;  // user + system time of the program's run
    double systemMilliseconds = 0; // of that, the time spent in the kernel
    long pageFaults = 0;       // page faults taken during the program's run
    double wallMilliseconds = 0;
    long peakKiB = 0;          // the child's peak resident memory
    long programKiB = 0;       // what the program's run added to that peak
    CommandTally tally;
    FileSystemCalls fileSystem; // the program's file-system calls
    ControllerListing listing;
};

// Runs the program with `words` (its command line without its own name)
// over the simulated machine `machine`. With `commandCache` the command
// cache is on from the start, with every device's entry enabled, as a
// cache-settings write leaves it: repeated reads it answers from memory do
// not reach the simulated controllers.
InvocationResult runInvocation(const std::string& machine, const std::vector<std::string>& words,
                               bool commandCache = false);

} // namespace Bench
