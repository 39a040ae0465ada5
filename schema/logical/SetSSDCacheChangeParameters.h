// The controller command that changes the parameters of an SSD caching
// pair: a set of the SSD-cache configuration family with the caching
// logical drive's number and a 512-byte record of the cache creation
// layout carrying the pair's write policy, command counts and the caching
// parameters it keeps.
#pragma once

#include "schema/logical/SetSSDCacheConfigCreate.h"

#include <cstdint>

class SetSSDCacheChangeParameters : public SetSSDCacheConfigBase {
public:
    static constexpr uint32_t CHANGE_PARAMETERS = 5;

    // `record` holds StructureLayouts::LuCacheCreateLayout::RecordBytes bytes.
    SetSSDCacheChangeParameters(uint16_t cacheLogicalDrive, const uint8_t* record)
        : SetSSDCacheConfigBase(CHANGE_PARAMETERS, cacheLogicalDrive)
    {
        payload = Common::copy_ptr<SetSSDCacheLUNTrait::Payload>(record, StructureLayouts::LuCacheCreateLayout::RecordBytes);
    }
};
