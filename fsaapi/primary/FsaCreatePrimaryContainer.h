// Primary logical drives made with the controller's older creation
// request in one of ten layouts, then named, cleared, exposed, given their
// cache settings and their initialisation job by separate requests.
#pragma once

#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

struct FSA_CREATE_PRIMARY_OPTIONS {
    uint32_t stripeSize;         // bytes (8, 16, 32, 64: KiB)
    const uint32_t* cacheParams; // may be null
    uint32_t blockSize;          // 512 or 4096
    int noBuild;
    int exposeToOs;
};

enum : FSA_STATUS {
    FSA_STS_PRIMARY_RAID5_TOO_FEW = 211,
    FSA_STS_PRIMARY_MIRROR_PAIR = 521,
    FSA_STS_PRIMARY_RAID10_ODD = 523,
    FSA_STS_PRIMARY_MIRRORS_ODD = 524,
};

FSA_STATUS FsaCreatePrimaryContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type,
                                     const char* name, uint32_t chunkCount, FSA_STORAGE_DEVICE_SPACE* chunks,
                                     FSA_CREATE_PRIMARY_OPTIONS options);

// Builds and sends the request for base type 1, 2, 3, 4, 13, 15, 26, 34, 40
// or 45 (else 22). Raises every failure; members the layout cannot carry
// give 24.
void CT_CreateNewContainer(FSAAPI_CONTEXT* context, uint32_t number, uint32_t baseType,
                           const FSA_STORAGE_DEVICE_SPACE* chunks, uint32_t count, uint32_t stripeBytes, int quick,
                           uint32_t blockSize, int noBuild);
