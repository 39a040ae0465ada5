// Thread starts in the simulated kernel: real threads, unless a test asks
// for the start to fail. The kernel counts the threads it started that are
// still running: while there are any, a sleep takes real time as well as
// virtual time (see sleepMicroseconds).
#include "simulator/kernel/SimKernel.h"

#include <memory>

namespace Sim {

namespace {

// What a started thread runs, with the count it leaves when it ends. The
// count is shared, not the kernel's own member, so that a detached thread
// ending after its kernel touches nothing of it.
struct CountedStart {
    void* (*entry)(void*);
    void* argument;
    std::shared_ptr<std::atomic<unsigned>> running;
};

void* runCounted(void* context)
{
    std::unique_ptr<CountedStart> start(static_cast<CountedStart*>(context));
    struct Leave {
        std::atomic<unsigned>& running;
        ~Leave() { --running; }
    } leave{*start->running};
    return start->entry(start->argument);
}

} // namespace

void Kernel::failThreadStart(int error)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    threadStartFailure_ = error;
}

int Kernel::startThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (threadStartFailure_ != 0)
            return threadStartFailure_;
    }
    auto* start = new CountedStart{entry, argument, runningThreads_};
    ++*runningThreads_;
    const int result = Platform::Kernel::startThread(thread, runCounted, start);
    if (result != 0) {
        --*runningThreads_;
        delete start;
    }
    return result;
}

unsigned Kernel::runningThreads() const { return *runningThreads_; }

} // namespace Sim
