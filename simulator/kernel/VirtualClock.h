// The simulated kernel's clock, and the rule by which the threads of a
// simulated machine sleep on it. With one thread a sleep moves the clock on
// at once and takes no real time. While threads started through the
// simulated kernel run, the clock moves only when every thread of the
// machine is quiet: asleep on this clock, waiting on another thread (a
// lock, a join, a simulated device waiting for the next request), asleep
// on real time, or ended. Then the sleeper due first wakes (of those due
// at the same moment, the one that slept first) and the clock moves to its
// moment. So a poll makes as many sleeps as the virtual time its answer
// takes, however late the answering thread is scheduled, and the clock
// reads the same on a busy machine as on an idle one.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace Sim {

class VirtualClock {
public:
    uint64_t now() const;
    // Moves the clock on without a sleep.
    void advance(uint64_t microseconds);
    // Returns once the calling thread's moment has come by the rule above.
    void sleep(uint64_t microseconds);

    // A thread is being started by the calling thread: call before the
    // start, then either startFailed or awaitStarted.
    void starting();
    void startFailed();
    // Returns once the started thread (and every other thread of the
    // machine but the caller) is quiet, so that what the new thread does
    // before its first wait comes before what its starter does next.
    void awaitStarted();
    // Called on a started thread as its body begins and ends.
    void begin();
    void end();
    // Started threads that have not ended.
    unsigned running() const;

    // A thread that neither sleeps nor blocks for this long holds the
    // clock no longer: a thread that waits on real time for a sleeper
    // would otherwise never let it wake.
    static constexpr unsigned PatienceMilliseconds = 20000;

private:
    struct Sleeper {
        uint64_t moment;
        uint64_t order;
        pid_t thread;
    };
    // Not quiet; asleep on this clock or ended; or seen waiting on
    // another thread.
    enum class Quiet { No, Asleep, Seen };
    // Whether every thread of the machine but `self` is quiet (Seen when
    // any one was only seen so); called with mutex_ held.
    Quiet othersQuiet(pid_t self) const;
    Quiet quiet(pid_t thread) const;
    bool due(const Sleeper& sleeper) const;
    // Takes mutex_, counted in entering_ until it has it: a thread on its
    // way in is not one waiting on another thread.
    std::unique_lock<std::mutex> enter() const;

    mutable std::mutex mutex_;
    mutable std::atomic<unsigned> entering_{0};
    std::condition_variable changed_;
    uint64_t now_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Sleeper> sleepers_;
    // The started threads still running, the other threads that take part
    // (their starters, and any that slept while they ran), and those
    // waiting for a thread they started: busy until it is quiet.
    std::set<pid_t> started_;
    std::set<pid_t> others_;
    std::multiset<pid_t> starting_;
    unsigned pendingStarts_ = 0;
};

} // namespace Sim
