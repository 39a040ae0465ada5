// The cache creation record, member by member (little-endian): one table,
// registered whole for decoding by name, from which the writes take their
// offsets by name. The write policy is 1 read-only, 2 write-through, 3
// write-back; the warm depth is always 3.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace LuCacheCreateLayout {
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
} // namespace LuCacheCreateLayout

} // namespace StructureLayouts
