// The controller commands that configure SSD caching: a set of the SSD-cache
// configuration family addressed to drive index 1, its sub-function in the
// upper and a cache logical drive's number in the lower half of the
// command's block field. The creation form carries the 512-byte cache
// creation record that binds a cache logical drive to the data logical
// drive it caches.
#pragma once

#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/LuCacheCreateLayout.h"

#include <cstdint>

class SetSSDCacheConfigBase : public SetControllerCommand<SetSSDCacheLUNTrait> {
public:
    SetSSDCacheConfigBase(uint32_t subFunction, uint16_t logicalDrive)
        : SetControllerCommand<SetSSDCacheLUNTrait>((subFunction << 16) | logicalDrive), m_subFunction(subFunction),
          m_logicalDrive(logicalDrive)
    {
        payload = Common::copy_ptr<SetSSDCacheLUNTrait::Payload>(std::size_t(SetSSDCacheLUNTrait::payloadSize));
    }

    uint32_t m_subFunction;
    uint16_t m_logicalDrive;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        parameter = (m_subFunction << 16) | m_logicalDrive;
        driveIndexHigh = 0;
        m_request.driveIndex = 1;
        return SetControllerCommand<SetSSDCacheLUNTrait>::sendCommand(device);
    }
};

class SetSSDCacheConfigCreate : public SetSSDCacheConfigBase {
public:
    enum eCachingAlgorithm : uint8_t {
        HASHING = 1,
        HASHING2 = 2,
        REGIONAL = 3,
        SIMPLE = 4,
    };
    static constexpr uint32_t CREATE = 1;

    // `record` holds StructureLayouts::LuCacheCreateLayout::RecordBytes bytes.
    SetSSDCacheConfigCreate(uint16_t cacheLogicalDrive, const uint8_t* record)
        : SetSSDCacheConfigBase(CREATE, cacheLogicalDrive)
    {
        payload = Common::copy_ptr<SetSSDCacheLUNTrait::Payload>(record, StructureLayouts::LuCacheCreateLayout::RecordBytes);
    }
};
