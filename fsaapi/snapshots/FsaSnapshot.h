// Snapshots (copy-on-write images of a logical drive made onto a second
// logical drive): the operation codes and the records of the snapshot calls.
#pragma once

#include "fsaapi/core/FsaStatus.h"
#include "fsaapi/core/FsaTypes.h"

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
