// The controller commands that configure SSD caching: a set of the SSD-cache
// configuration family addressed to drive index 1, its sub-function in the
// upper and a cache logical drive's number in the lower half of the
// command's block field. The creation form carries the 512-byte cache
// creation record that binds a cache logical drive to the data logical
// drive it caches.
#pragma once

#include "transport/BmicCommandTemplates.h"
#include "transport/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The cache creation record, member by member (little-endian): one table,
// registered whole for decoding by name, from which the writes take their
// offsets by name. The write policy is 1 read-only, 2 write-through, 3
// write-back; the warm depth is always 3.
namespace LuCacheCreate {
inline constexpr StructureLayout::Member Members[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"bCachingAlgorithm", 3, 1, "BYTE"},
    {"bWritePolicy", 4, 1, "BYTE"},
    {"wPrimaryLUN", 5, 2, "WORD"},
    {"dwCacheLineSizeBlocks", 7, 4, "DWORD"},
    {"bMaxWriteCommands", 11, 1, "BYTE"},
    {"bMaxReadCommands", 12, 1, "BYTE"},
    {"reserved1", 13, 51, "RESERVED []"},
    {"reserved2", 64, 11, "RESERVED []"},
    {"bWarmDepth", 75, 1, "BYTE"},
    {"reserved3", 76, 436, "BYTE []"},
};
inline constexpr std::size_t RecordBytes = 512;
static_assert(StructureLayout::wellFormed(Members, RecordBytes), "the members follow each other and end at 512 bytes");

constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }
constexpr std::size_t ValidDataLength = at("wValidDataLength");
constexpr std::size_t Version = at("bVersion");
constexpr std::size_t CachingAlgorithm = at("bCachingAlgorithm");
constexpr std::size_t WritePolicy = at("bWritePolicy");
constexpr std::size_t PrimaryLun = at("wPrimaryLUN");
constexpr std::size_t CacheLineSizeBlocks = at("dwCacheLineSizeBlocks");
constexpr std::size_t MaxWriteCommands = at("bMaxWriteCommands");
constexpr std::size_t MaxReadCommands = at("bMaxReadCommands");
constexpr std::size_t WarmDepth = at("bWarmDepth");
} // namespace LuCacheCreate

class SetSSDCacheConfigCreate : public SetSSDCacheConfigBase {
public:
    enum eCachingAlgorithm : uint8_t {
        HASHING = 1,
        HASHING2 = 2,
        REGIONAL = 3,
        SIMPLE = 4,
    };
    static constexpr uint32_t CREATE = 1;

    // `record` holds LuCacheCreate::RecordBytes bytes.
    SetSSDCacheConfigCreate(uint16_t cacheLogicalDrive, const uint8_t* record)
        : SetSSDCacheConfigBase(CREATE, cacheLogicalDrive)
    {
        payload = Common::copy_ptr<SetSSDCacheLUNTrait::Payload>(record, LuCacheCreate::RecordBytes);
    }
};
