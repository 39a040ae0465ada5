// The real monotonic clock, whatever kernel is current: the time another
// real process kept a lock (Kernel::lockFileWithin waits in real time too).
#pragma once

#include <cstdint>

namespace Platform {

// Microseconds since an arbitrary start.
uint64_t realMicroseconds();

} // namespace Platform
