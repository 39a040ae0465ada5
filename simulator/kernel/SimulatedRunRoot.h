// The temporary root of a veldran-sim run beyond the run's own end. While
// the run lives it holds a lock file beside its root (the root's name and
// ".run"), so a later run tells the root of a live run from one whose
// process is gone; a run ended by a signal removes its root first, and the
// root always goes before its lock file.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Sim {

class SimulatedRunRoot {
public:
    // Holds `root` for this run, and from now on SIGINT, SIGTERM, SIGHUP
    // and SIGPIPE sent to the process end it as the signal does after the
    // root is removed (with its lock file, and `emptyFolder` when that is
    // an empty folder); a signal ignored now stays ignored. The signals are
    // taken by a thread of this object's own, so the threads made after it
    // hold them back. One at a time per process.
    SimulatedRunRoot(const std::string& root, const std::string& emptyFolder);
    // Removes the root, then gives up the lock file; the signal thread ends
    // at once. A signal taken while the run's end was being finished
    // (finishingRun) then ends the process.
    ~SimulatedRunRoot();
    SimulatedRunRoot(const SimulatedRunRoot&) = delete;
    SimulatedRunRoot& operator=(const SimulatedRunRoot&) = delete;

    // `keep` runs (on the thread that took the signal, while the run goes
    // on) before a signal ends the run; empty: nothing does.
    void beforeEndingBySignal(std::function<void()> keep);
    // The run is over and its end (keeping it) is being finished: a signal
    // taken from now on waits for this object to go, and `keep` is no
    // longer run. Returns once a `keep` under way is done (it ends the
    // process).
    void finishingRun();
    // Whether a signal that ends the run has been sent (SIGINT, SIGTERM or
    // SIGHUP pending, or any of them being taken by this object's thread)
    // while the run is not being finished: the run makes no further
    // request from the moment it was sent, however late the thread taking
    // it runs.
    bool endingSignalSent() const;

private:
    void watch();
    void remove() const;
    // Ends the process by `signal`, on the calling thread, once the root
    // is removed.
    [[noreturn]] void endBy(int signal) const;

    std::string m_root;
    std::string m_lockFile;
    std::string m_emptyFolder;
    int m_lock = -1;
    sigset_t m_signals{};
    // The signals the watching thread takes, and what tells it to end.
    int m_signalFd = -1;
    int m_stopFd = -1;
    std::mutex m_keeping;
    std::function<void()> m_keep;
    bool m_finishing = false;
    std::atomic<bool> m_finishingSeen{false};
    std::atomic<bool> m_signalTaken{false};
    int m_takenWhileFinishing = 0;
    std::thread m_watcher;
};

// Holds back SIGINT, SIGTERM, SIGHUP and SIGPIPE (those not ignored) in
// this thread and the threads it makes from now on, until a
// SimulatedRunRoot takes them: called before the root is made, so that no
// signal ends the run between the root's making and its lock file.
void holdRunEndingSignals();

// Whether the temporary folder (TMPDIR, else /tmp) is a folder a run can
// make its root in; false with `error` naming it and what is wrong.
bool usableTemporaryFolder(std::string& error);
// The refusal of the temporary folder, named as the user gave it, for
// `reason` (a root that could not be made or written whole).
std::string unusableTemporaryFolder(const std::string& reason);

// Removes the roots of runs in the temporary folder whose process is gone:
// their lock file is held by no one and older than a minute. Roots without
// a lock file (those of tests) are left alone. The number removed.
unsigned clearAbandonedRunRoots();

} // namespace Sim
