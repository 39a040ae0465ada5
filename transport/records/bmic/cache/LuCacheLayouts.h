// The layouts of two of the logical-unit cache records (settings and
// statistics), each table with its size and a by-name accessor for the
// readers that take single members. ControllerAndCacheLayouts.cpp
// registers them with the controller's other records for decoding whole
// buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace LuCacheSenseLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"bCachingAlgorithm", 3, 1, "BYTE"},
    {"bWritePolicy", 4, 1, "BYTE"},
    {"wPrimaryLUN", 5, 2, "WORD"},
    {"dwCacheLineSizeBlocks", 7, 4, "DWORD"},
    {"bMaxWriteCommands", 11, 1, "BYTE"},
    {"bMaxReadCommands", 12, 1, "BYTE"},
    {"bRequestedWritePolicy", 13, 1, "BYTE"},
    {"bWritePolicyReason", 14, 1, "BYTE"},
    {"reserved1", 15, 49, "RESERVED []"},
    {"reserved2", 64, 11, "RESERVED []"},
    {"bWarmDepth", 75, 1, "BYTE"},
    {"reserved3", 76, 436, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("bRequestedWritePolicy") == 13 && at("bWritePolicyReason") == 14);
} // namespace LuCacheSenseLayout

namespace LuCacheStatsLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"bCacheState", 3, 1, "BYTE"},
    {"dwDirtyCacheLines", 4, 4, "DWORD"},
    {"qwReadCacheHits", 8, 8, "QWORD"},
    {"qwReadCacheMissDoLoad", 16, 8, "QWORD"},
    {"qwReadCacheMissLoading", 24, 8, "QWORD"},
    {"qwReadCacheMissSkip", 32, 8, "QWORD"},
    {"qwWriteCacheHits", 40, 8, "QWORD"},
    {"qwWriteCacheMissDoLoad", 48, 8, "QWORD"},
    {"qwWriteCacheMissLoading", 56, 8, "QWORD"},
    {"qwWriteCacheMissSkip", 64, 8, "QWORD"},
    {"dwLoadFailures", 72, 4, "DWORD"},
    {"qwReadCacheMissTotal", 76, 8, "QWORD"},
    {"qwWriteCacheMissTotal", 84, 8, "QWORD"},
    {"qwReadCacheMissLocked", 92, 8, "QWORD"},
    {"qwWriteCacheMissLocked", 100, 8, "QWORD"},
    {"dwStartingDirtyCacheLines", 108, 4, "DWORD"},
    {"reserved1", 112, 400, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("wValidDataLength") == 0 && at("bCacheState") == 3 && at("dwDirtyCacheLines") == 4 &&
              at("dwStartingDirtyCacheLines") == 108);
static_assert(at("qwReadCacheHits") == 8 && at("qwReadCacheMissDoLoad") == 16 && at("qwReadCacheMissLoading") == 24 &&
              at("qwReadCacheMissSkip") == 32 && at("qwReadCacheMissTotal") == 76 && at("qwReadCacheMissLocked") == 92);
static_assert(at("qwWriteCacheHits") == 40 && at("qwWriteCacheMissDoLoad") == 48 &&
              at("qwWriteCacheMissLoading") == 56 && at("qwWriteCacheMissSkip") == 64 &&
              at("qwWriteCacheMissTotal") == 84 && at("qwWriteCacheMissLocked") == 100);
} // namespace LuCacheStatsLayout

} // namespace StructureLayouts
