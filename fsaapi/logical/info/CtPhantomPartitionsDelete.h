// Clearing the partitions a hidden logical drive left behind.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Write call (modes 1, 3, 6; else 122). Clears, as dead partitions, the
// cached partitions that belong to `containerNumber` when that number lies
// beyond the logical drives the host can reach. 1 when one or more were
// cleared, 11 when none was, or the failure of a request.
FSA_STATUS deletePhantomContainerPartitions(FSA_HANDLE handle, uint32_t containerNumber);
