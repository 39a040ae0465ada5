#include "common/synchronization/Timer.h"

#include "platform/Kernel.h"

namespace Common {
namespace Synchronization {

namespace {

// clock() counts microseconds on every POSIX system.
constexpr double ClockTicksPerSecond = 1000000.0;

} // namespace

Timer::Timer() : start_(Platform::current().processorClock()) {}

Timer::Timer(bool started) : start_(started ? Platform::current().processorClock() : static_cast<std::clock_t>(-1)) {}

void Timer::Reset() { start_ = Platform::current().processorClock(); }

float Timer::elapsedSeconds() const
{
    const std::clock_t now = Platform::current().processorClock();
    // clock() answers -1 when the processor time is not available.
    if (now == static_cast<std::clock_t>(-1) || start_ == static_cast<std::clock_t>(-1))
        return 0.0f;
    return static_cast<float>(static_cast<double>(now - start_) / ClockTicksPerSecond);
}

} // namespace Synchronization
} // namespace Common
