// The count of heap allocations and releases made through the global
// operators new and delete since the program started, kept by the replay
// driver's replacements of those operators. Under a sanitizer, which
// brings its own operators, nothing is counted.
#pragma once

#include <cstdint>

namespace FuzzReplay {

struct AllocationCount {
    uint64_t allocations = 0;
    uint64_t releases = 0;
};

// Whether the operators of this build count.
bool allocationsCounted();
AllocationCount allocationCount();

} // namespace FuzzReplay
