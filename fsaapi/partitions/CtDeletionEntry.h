// The entry the search for logical drives to delete keeps of each logical
// drive the drives to be removed touch.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// One logical drive touched by the drives to be removed (104 bytes).
struct FIND_CT_TO_DELETE_STRUCT {
    uint32_t containerNumber;
    uint32_t uid;
    uint32_t ownerSerial;
    uint32_t containerType; // firmware type code
    uint32_t reserved;
    uint32_t survives;
    uint32_t lostCount; // members lost
    uint32_t handled;
    uint32_t degraded;
    tag_FSA_CONTAINER secondOwner; // {number, uid, serial}
    uint32_t hasSecondOwner;
    tag_FSA_CONTAINER snapshotLinkB;
    uint32_t hasSnapshotLink;
    tag_FSA_CONTAINER snapshotLinkA;
    uint32_t hasSnapshotLinkA;
    tag_FSA_CONTAINER morph;
    uint32_t hasMorph;
    uint32_t isLowB;
};
static_assert(sizeof(FIND_CT_TO_DELETE_STRUCT) == 104, "deletion entry is 104 bytes");
