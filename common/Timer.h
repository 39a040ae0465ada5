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
    // Starts the measurement again from now.
    void Reset();
    // Processor seconds used since construction or the last Reset.
    float elapsedSeconds() const;

private:
    std::clock_t start_;
};

} // namespace Synchronization
} // namespace Common
