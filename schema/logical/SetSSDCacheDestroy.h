// The controller command that dissolves the SSD caching pairing of a cache
// logical drive: a set of the SSD-cache configuration family with a zeroed
// 512-byte buffer, the destroy mode in the upper and the cache logical
// drive's number in the lower half of the command's block field.
#pragma once

#include "schema/logical/SetSSDCacheConfigCreate.h"

#include <cstdint>

// Addressed, as the rest of its family, to drive index 1: at drive index 0
// the controller takes the same opcode for its cache configuration status.
class SetSSDCacheDestroy : public SetSSDCacheConfigBase {
public:
    enum DestroyMode : uint32_t {
        FORCED = 2,
        SAFE = 3,
    };

    SetSSDCacheDestroy(uint32_t mode, uint16_t cacheLogicalDrive) : SetSSDCacheConfigBase(mode, cacheLogicalDrive) {}
};
