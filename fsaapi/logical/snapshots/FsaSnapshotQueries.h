// The snapshot operations that only read: the size a snapshot's backing
// drive needs, and a snapshot's statistics.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The backing size a snapshot of `container` needs with a chunk of
// `chunkBytes` (at least 512: else 26). 1.
FSA_STATUS FsaSnapshotSizeEstimate(FSAAPI_CONTEXT* context, uint32_t container, uint32_t chunkBytes,
                                   FSA_SNAPSHOT_SIZE* out);
// The statistics of the snapshot drive `container`: 185 when it is none,
// 218 when the snapshot is dead. Word 1 is left as it is when the adapter
// reports no totals.
FSA_STATUS FsaSnapshotStatistics(FSAAPI_CONTEXT* context, uint32_t container, FSA_SNAPSHOT_STATS* out);
