// Thread starts in the simulated kernel: real threads, unless a test asks
// for the start to fail.
#include "tests/sim/SimKernel.h"

namespace Sim {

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
    return Platform::Kernel::startThread(thread, entry, argument);
}

} // namespace Sim
