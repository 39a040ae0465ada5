// The cache configuration status reply (BMIC C1h), member by member: one
// table of names, offsets, sizes and types, registered whole for decoding
// by name, and the offsets of the members the cache steps read, taken from
// it by name. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace CacheConfigStatusLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"dwCacheDisabledMap", 0, 4, "DWORD"},
    {"wReadCacheSize", 4, 2, "WORD"},
    {"wWriteCacheSize", 6, 2, "WORD"},
    {"bDisableFlag", 8, 1, "BYTE"},
    {"wOffsetToExtendedCacheDisabledMap", 9, 2, "WORD"},
    {"wOffsetToExtendedCacheFailureMap", 11, 2, "WORD"},
    {"wOffsetToExtendedReadCacheDisabledMap", 13, 2, "WORD"},
    {"bCacheConfigurationFlags", 15, 1, "BYTE"},
    {"dwTotalStructureLength", 16, 4, "DWORD"},
    {"wMaximumLogicalDevicesSupported", 20, 2, "WORD"},
    {"wOffsetToExtendedWriteCacheDisabledMap", 22, 2, "WORD"},
    {"dwFixedStructureLength", 24, 4, "DWORD"},
    {"reserved3", 28, 4, "RESERVED []"},
    {"dwCacheFlags", 32, 4, "DWORD"},
    {"wCacheDisableCode", 36, 2, "WORD"},
    {"wTotalMemorySize", 38, 2, "WORD"},
    {"wBatteryCount", 40, 2, "WORD"},
    {"wBatteryStatus", 42, 2, "WORD"},
    {"wParityReadErrors", 44, 2, "WORD"},
    {"wParityWriteErrors", 46, 2, "WORD"},
    {"bErrorLog", 48, 160, "BYTE []"},
    {"wFailedBatteries", 208, 2, "WORD"},
    {"bBoardPresent", 210, 1, "BYTE"},
    {"dwCacheFailureMap", 211, 4, "DWORD"},
    {"bMaxErrorLogEntries", 215, 1, "BYTE"},
    {"bNVRAMLoadStatus", 216, 1, "BYTE"},
    {"bMemorySizeShiftFactor", 217, 1, "BYTE"},
    {"wNonBatteryBackedMemorySize", 218, 2, "WORD"},
    {"bMemoryState", 220, 1, "BYTE"},
    {"bCacheAutoRev", 221, 1, "BYTE"},
    {"wTotalAvailableMemorySize", 222, 2, "WORD"},
    {"bPercentReadCache", 224, 1, "BYTE"},
    {"bPercentWriteCache", 225, 1, "BYTE"},
    {"bDefaultPercentReadCache", 226, 1, "BYTE"},
    {"bDefaultPercentWriteCache", 227, 1, "BYTE"},
    {"wInstalledBatteries", 228, 2, "WORD"},
    {"bCacheSupportFlags", 230, 1, "BYTE"},
    {"reserved2", 231, 1, "BYTE"},
    {"bDetailedBatteryStatus", 232, 16, "BYTE []"},
    {"bDetailedVoruvadovaHardwareStatus", 248, 8, "BYTE []"},
    {"reserved1", 256, 256, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr std::size_t dwCacheDisabledMap = at("dwCacheDisabledMap");
constexpr std::size_t wReadCacheSize = at("wReadCacheSize");
constexpr std::size_t wWriteCacheSize = at("wWriteCacheSize");
constexpr std::size_t bDisableFlag = at("bDisableFlag");
constexpr std::size_t wOffsetToExtendedCacheDisabledMap = at("wOffsetToExtendedCacheDisabledMap");
constexpr std::size_t bCacheConfigurationFlags = at("bCacheConfigurationFlags");
constexpr std::size_t dwCacheFlags = at("dwCacheFlags");
constexpr std::size_t wCacheDisableCode = at("wCacheDisableCode");
constexpr std::size_t wTotalMemorySize = at("wTotalMemorySize");
constexpr std::size_t wBatteryCount = at("wBatteryCount");
constexpr std::size_t wBatteryStatus = at("wBatteryStatus");
constexpr std::size_t wParityReadErrors = at("wParityReadErrors");
constexpr std::size_t wParityWriteErrors = at("wParityWriteErrors");
constexpr std::size_t wFailedBatteries = at("wFailedBatteries");
constexpr std::size_t bBoardPresent = at("bBoardPresent");
constexpr std::size_t bNVRAMLoadStatus = at("bNVRAMLoadStatus");
constexpr std::size_t bMemorySizeShiftFactor = at("bMemorySizeShiftFactor");
constexpr std::size_t wNonBatteryBackedMemorySize = at("wNonBatteryBackedMemorySize");
constexpr std::size_t bCacheAutoRev = at("bCacheAutoRev");
constexpr std::size_t bPercentReadCache = at("bPercentReadCache");
constexpr std::size_t bPercentWriteCache = at("bPercentWriteCache");
constexpr std::size_t bDefaultPercentReadCache = at("bDefaultPercentReadCache");
constexpr std::size_t bDefaultPercentWriteCache = at("bDefaultPercentWriteCache");
constexpr std::size_t bCacheSupportFlags = at("bCacheSupportFlags");
constexpr std::size_t bDetailedVoruvadovaHardwareStatus = at("bDetailedVoruvadovaHardwareStatus");

// The places the cache steps and decoders read.
static_assert(dwCacheDisabledMap == 0 && field("dwCacheDisabledMap").size == 4 && wReadCacheSize == 4 &&
              wWriteCacheSize == 6 && bDisableFlag == 8 && wOffsetToExtendedCacheDisabledMap == 9 &&
              field("wOffsetToExtendedCacheDisabledMap").size == 2 && bCacheConfigurationFlags == 15 &&
              dwCacheFlags == 32 && wCacheDisableCode == 36 && wTotalMemorySize == 38 && bNVRAMLoadStatus == 216 &&
              bMemorySizeShiftFactor == 217 && wNonBatteryBackedMemorySize == 218 &&
              at("wTotalAvailableMemorySize") == 222);
} // namespace CacheConfigStatusLayout

} // namespace StructureLayouts
