// The controller command that dissolves the SSD caching pairing of a cache
// logical drive: a set of the SSD-cache configuration family with a zeroed
// 512-byte buffer, the destroy mode in the upper and the cache logical
// drive's number in the lower half of the command's block field.
#pragma once

#include "transport/BmicCommandTemplates.h"

#include <cstdint>

class SetSSDCacheDestroy : public SetControllerCommand<SetSSDCacheLUNTrait> {
public:
    enum DestroyMode : uint32_t {
        FORCED = 2,
        SAFE = 3,
    };

    SetSSDCacheDestroy(uint32_t mode, uint16_t cacheLogicalDrive)
        : SetControllerCommand<SetSSDCacheLUNTrait>((mode << 16) | cacheLogicalDrive)
    {
        payload = Common::copy_ptr<SetSSDCacheLUNTrait::Payload>(std::size_t(SetSSDCacheLUNTrait::payloadSize));
    }
};
