// Thread starts in the simulated kernel: real threads, unless a test asks
// for the start to fail. The virtual clock knows the threads it started
// that are still running: while there are any, sleeps wait on its rule
// (VirtualClock.h), and a start returns once the new thread is quiet.
#include "simulator/kernel/SimKernel.h"

#include <memory>

namespace Sim {

namespace {

// What a started thread runs, with the clock it leaves when it ends. The
// clock is shared, not the kernel's own member, so that a detached thread
// ending after its kernel touches nothing of it.
struct CountedStart {
    void* (*entry)(void*);
    void* argument;
    std::shared_ptr<VirtualClock> clock;
};

void* runCounted(void* context)
{
    std::unique_ptr<CountedStart> start(static_cast<CountedStart*>(context));
    start->clock->begin();
    struct Leave {
        VirtualClock& clock;
        ~Leave() { clock.end(); }
    } leave{*start->clock};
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
    auto* start = new CountedStart{entry, argument, clock_};
    clock_->starting();
    const int result = Platform::Kernel::startThread(thread, runCounted, start);
    if (result != 0) {
        clock_->startFailed();
        delete start;
        return result;
    }
    clock_->awaitStarted();
    return 0;
}

unsigned Kernel::runningThreads() const { return clock_->running(); }

} // namespace Sim
