// The container request that makes a snapshot pair.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_MAKE_SNAPSHOT = 104,
};

// The request's record (28 bytes).
struct CtMakeSnapshotRecord {
    uint32_t source;
    uint32_t snapshot;
    uint32_t cowWord2; // the snapshot drive's hidden number
    uint32_t cowWord0;
    uint32_t cowWord1;
    uint32_t signature;
    uint32_t kind5;
};
static_assert(sizeof(CtMakeSnapshotRecord) == 28, "snapshot request is 28 bytes");

// Makes `snapshot` a copy-on-write image of `source`. A signature of 0
// takes the fixed default. Raises 528 when the adapter has no room for two
// more partitions; refusals raise 42 (no such drive), 245, 190, 472 (no
// snapshot support) or 183.
void CT_MakeSnapshot(FSAAPI_CONTEXT* context, uint32_t source, uint32_t snapshot, uint32_t cowWord2,
                     uint32_t cowWord1, uint32_t cowWord0, uint32_t signature, int kind5);
