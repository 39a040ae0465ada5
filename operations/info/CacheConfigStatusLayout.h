// Where the cache configuration status reply (BMIC C1h) keeps the members
// the cache steps read; little-endian.
#pragma once

#include <cstddef>

namespace CacheConfigStatus {
constexpr std::size_t wReadCacheSize = 4;
constexpr std::size_t wWriteCacheSize = 6;
constexpr std::size_t bCacheConfigurationFlags = 15;
constexpr std::size_t dwCacheFlags = 32;
constexpr std::size_t wCacheDisableCode = 36;
constexpr std::size_t wTotalMemorySize = 38;
constexpr std::size_t wBatteryCount = 40;
constexpr std::size_t wBatteryStatus = 42;
constexpr std::size_t wParityReadErrors = 44;
constexpr std::size_t wParityWriteErrors = 46;
constexpr std::size_t wFailedBatteries = 208;
constexpr std::size_t bBoardPresent = 210;
constexpr std::size_t bMemorySizeShiftFactor = 217;
constexpr std::size_t wNonBatteryBackedMemorySize = 218;
constexpr std::size_t bCacheAutoRev = 221;
constexpr std::size_t bPercentReadCache = 224;
constexpr std::size_t bPercentWriteCache = 225;
constexpr std::size_t bDefaultPercentReadCache = 226;
constexpr std::size_t bDefaultPercentWriteCache = 227;
constexpr std::size_t bCacheSupportFlags = 230;
constexpr std::size_t bDetailedVoruvadovaHardwareStatus = 248;
} // namespace CacheConfigStatus
