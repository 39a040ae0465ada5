// Hot spares: dedicated spares of one logical drive, global spares that
// serve every logical drive, and candidate-spare marks on drives.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// The spare operations.
enum : uint32_t {
    FSA_FF_ADDFAILOVER = 0,
    FSA_FF_REMOVEFAILOVER = 1,
    FSA_FF_GETFAILOVER = 2,
    FSA_FF_ADD_GLOBAL_SPARE = 3,
    FSA_FF_REMOVE_GLOBAL_SPARE = 4,
    FSA_FF_GET_GLOBAL_SPARE = 5,
    FSA_FF_ADDFAILOVER_VALIDATE = 6,
    FSA_FF_ADD_CANDIDATE_SPARE = 7,
    FSA_FF_REMOVE_CANDIDATE_SPARE = 8,
};

// The spare statuses of their own.
enum : FSA_STATUS {
    FSA_STS_NOT_A_DEDICATED_SPARE = 553,
    FSA_STS_UNKNOWN_SPARE_OPERATION = 29,
};

// The one public entry of the spare operations. `container` (may be null
// for the global operations) names the logical drive; `*count` is the
// number of `devices` listed, or for a listing the room in `devices` on
// entry and the number of spares found on return (5 when they do not fit,
// 1 for a size query without `devices`). Adapters with the newer interface
// are handed to FsaNewFailoverSpace.
FSA_STATUS FsaFailoverSpace(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                            uint32_t* count, FSA_STORAGE_DEVICE* devices);
FSA_STATUS FsaNewFailoverSpace(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                               uint32_t* count, FSA_STORAGE_DEVICE* devices);
// The workers, by the logical drive's unique identifier (0 for none). A
// failed add or remove undoes what it did for the earlier drives.
FSA_STATUS FsaFailoverSpaceByUniqueCtrID(FSA_HANDLE handle, uint32_t uniqueId, uint32_t operation, uint32_t* count,
                                         FSA_STORAGE_DEVICE* devices);
FSA_STATUS FsaNewFailoverSpaceByUniqueCtrID(FSA_HANDLE handle, uint32_t uniqueId, uint32_t operation,
                                            uint32_t* count, FSA_STORAGE_DEVICE* devices);
