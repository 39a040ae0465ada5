// The operating system's part in splitting a mirror or taking a snapshot
// of a logical drive: quiescing the drive around the firmware request.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

// Kinds of faos_TakeContainerSnapshot.
enum : int {
    FA_SPLIT_PRIMARY = 2,
    FA_SPLIT_SECONDARY = 3,
    FA_SNAPSHOT = 4,
    FA_SNAPSHOT_KIND5 = 5,
};

// The copy-on-write record of a snapshot.
struct FA_COPY_ON_WRITE {
    uint32_t flagged;      // word 0
    uint32_t reserved;     // word 1
    uint32_t hiddenNumber; // word 2: where the snapshot drive was moved
    uint32_t pause;        // word 3: pause the drive's I/O rather than flush it
};
static_assert(sizeof(FA_COPY_ON_WRITE) == 16, "copy-on-write record is four words");

// Splits the mirror `ctr` (kinds 2 and 3, the second half becoming
// `second`) or makes `second` a snapshot of `ctr` (kinds 4 and 5, with
// `cow`, which may then not be null: 7). Another kind raises 31; failures
// of the requests are raised.
void faos_TakeContainerSnapshot(FSAAPI_CONTEXT* context, int kind, const FA_COPY_ON_WRITE* cow, uint32_t ctr,
                                uint32_t second);
