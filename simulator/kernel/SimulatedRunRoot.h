// The temporary root of a veldran-sim run beyond the run's own end. While
// the run lives it holds a lock file beside its root (the root's name and
// ".run"), so a later run tells the root of a live run from one whose
// process is gone; a run ended by a signal removes its root first.
#pragma once

#include <string>

namespace Sim {

class SimulatedRunRoot {
public:
    // Holds `root` for this run, and from now on SIGINT, SIGTERM, SIGHUP
    // and SIGPIPE remove it (with its lock file, and `emptyFolder` when
    // that is an empty folder) and then end the process as the signal
    // does; a signal ignored now stays ignored. One at a time per process.
    SimulatedRunRoot(const std::string& root, const std::string& emptyFolder);
    // Gives up the lock file; the root goes with its kernel.
    ~SimulatedRunRoot();
    SimulatedRunRoot(const SimulatedRunRoot&) = delete;
    SimulatedRunRoot& operator=(const SimulatedRunRoot&) = delete;

private:
    std::string m_lockFile;
    int m_lock = -1;
};

// Whether the temporary folder (TMPDIR, else /tmp) is a folder a run can
// make its root in; false with `error` naming it and what is wrong.
bool usableTemporaryFolder(std::string& error);

// Removes the roots of runs in the temporary folder whose process is gone:
// their lock file is held by no one and older than a minute. Roots without
// a lock file (those of tests) are left alone. The number removed.
unsigned clearAbandonedRunRoots();

} // namespace Sim
