// What follows the creation request of a logical drive made by the older
// request: the configuration re-read, the name, the first blocks cleared,
// the disk exposed, the address filled, the cache settings and the
// initialisation job. A drive created stays when a later step fails.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

struct CtAfterCreate {
    const char* name = nullptr;       // null: no name
    int noBuild = 0;                  // no clearing, no job, no-build hint when exposed
    bool expose = false;              // expose the disk to the host
    const uint32_t* cache = nullptr;  // applied when word 0 or 1 is set
    uint32_t initOperation = 0;       // FsaContainer operation to start (0: none)
};

// The first failure among naming, exposing and the job; a failed cache
// setting replaces the result.
FSA_STATUS CtFinishCreatedDrive(FSAAPI_CONTEXT* context, uint32_t number, tag_FSA_CONTAINER* address,
                                const CtAfterCreate& after);
