// Measures the processor time the process uses, for profiling controller
// commands. Time spent waiting (sleeping, blocked in the kernel) does not
// count.
#pragma once

#include <ctime>

namespace Common {
namespace Synchronization {

class Timer {
public:
    Timer();
    // A timer that reads the clock only when `started`: one that is not
    // answers zero until Reset. Reading the processor clock is a system
    // call, so a measurement nobody will read is not started.
    explicit Timer(bool started);
    // Starts the measurement again from now.
    void Reset();
    // Processor seconds used since construction or the last Reset.
    float elapsedSeconds() const;

private:
    std::clock_t start_;
};

} // namespace Synchronization
} // namespace Common
