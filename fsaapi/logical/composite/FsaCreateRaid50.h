// Two-level RAID 50 and RAID 60 logical drives made from chunks of free
// space in one older-form creation request that names the legs.
#pragma once

#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The layouts (FSA_CONTAINER_TYPE) these calls make.
enum : uint32_t {
    FSA_CT_RAID50_BUILD = 26,
    FSA_CT_RAID50_CLEAR = 27,
    FSA_CT_RAID50_QUICK = 32,
    FSA_CT_RAID60_BUILD = 50,
    FSA_CT_RAID60_CLEAR = 51,
    FSA_CT_RAID60_QUICK = 53,
};

enum : FSA_STATUS {
    FSA_STS_RAID60_LEGS = 608,
};

struct FSA_CREATE_RAID50_OPTIONS {
    FSA_STORAGE_DEVICE_SPACE* chunks; // leg after leg
    uint32_t stripeSize;              // bytes (8, 16, 32, 64: KiB)
    const uint32_t* cacheParams;      // as for the single-request creation; may be null
    uint32_t blockSize;               // 512 or 4096
    int noBuild;
    int exposeToOs;
};

// The type decides the layout, whichever entry is called; other types 22.
FSA_STATUS FsaCreateRAID50(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                           uint32_t chunksPerLeg, uint32_t totalChunks, FSA_CREATE_RAID50_OPTIONS options);
FSA_STATUS FsaCreateRAID60(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                           uint32_t chunksPerLeg, uint32_t totalChunks, FSA_STORAGE_DEVICE_SPACE* chunks,
                           uint32_t stripeSize, const uint32_t* cacheParams, uint32_t blockSize, int noBuild,
                           int exposeToOs);

// Build and send the request for logical drive `number`; raise 543 / 608
// for chunks that do not split into two legs or more, 528, 24, or the
// creation's failure.
void CT_CreateRAID50(FSAAPI_CONTEXT* context, uint32_t number, uint32_t chunksPerLeg, uint32_t totalChunks,
                     const FSA_CREATE_RAID50_OPTIONS& options, bool quick);
void CT_CreateRAID60(FSAAPI_CONTEXT* context, uint32_t number, uint32_t chunksPerLeg, uint32_t totalChunks,
                     const FSA_CREATE_RAID50_OPTIONS& options, bool quick);
