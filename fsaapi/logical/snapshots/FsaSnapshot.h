// Snapshots (copy-on-write images of a logical drive made onto a second
// logical drive): the operation codes and the records of the snapshot calls.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Operations of FsaSnapshot.
enum : uint32_t {
    FSA_SO_CREATE = 0,
    FSA_SO_CREATE_FLAGGED = 1,
    FSA_SO_REMOVE = 2,
    FSA_SO_SIZE_ESTIMATE = 3,
    FSA_SO_STATISTICS = 4,
    FSA_SO_REMOVE_ALWAYS = 5, // the unconditional removal used by drive deletion
    FSA_SO_CREATE_PAUSED = 6,
    FSA_SO_CREATE_PAUSED_FLAGGED = 7,
    FSA_SO_CREATE_KIND5 = 8,
    FSA_SO_LAST = 8,
};

// The size estimate (operation 3).
struct FSA_SNAPSHOT_SIZE {
    uint64_t minimumBytes; // always 10 MiB
    uint64_t fullBytes;    // the backing drive's full size
    uint32_t copyUnitBytes;
    uint32_t reserved;
};

// The statistics (operation 4): ten words.
struct FSA_SNAPSHOT_STATS {
    uint32_t words[10];
};

// The snapshot calls by operation: `container` is the logical drive (the
// source for the create operations), `second` the drive that becomes the
// snapshot. `out` receives the new pair (two addresses; may be null) for
// the create operations, the FSA_SNAPSHOT_SIZE for 3 and the
// FSA_SNAPSHOT_STATS for 4. `chunkBytes` is the chunk of the size estimate.
// Needs an open mode of 1 to 6 (123); creating and removing need one that
// may write (122); 92 for an operation above 8.
FSA_STATUS FsaSnapshot(FSA_HANDLE handle, uint32_t operation, const tag_FSA_CONTAINER* container,
                       const tag_FSA_CONTAINER* second, void* out, uint32_t chunkBytes);
