// The logical-unit cache memory reply (the controller's cache RAM
// information for SSD caching), member by member: one table of names,
// offsets, sizes and types, registered whole for decoding by name, from
// which the identify step takes its offsets by name. A header of nine bytes
// follows the valid length, then up to four caching algorithms of seven
// bytes each. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace CacheRamInfoLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"dwMemoryUsedForLUCacheBytes", 3, 4, "DWORD"},
    {"dwMemoryAvailableForLUCacheBytes", 7, 4, "DWORD"},
    {"bAlgo0Type", 11, 1, "BYTE"},
    {"bAlgo0BytesPerCacheLine", 12, 1, "BYTE"},
    {"wAlgo0FixedHeaderSizeBytes", 13, 2, "WORD"},
    {"bAlgo0DataVolumesPerCacheVolume", 15, 1, "BYTE"},
    {"bAlgo0TembraVolumeSizeBits", 16, 1, "BYTE"},
    {"bAlgo0MaxDataVolumeSizeBits", 17, 1, "BYTE"},
    {"bAlgo1Type", 18, 1, "BYTE"},
    {"bAlgo1BytesPerCacheLine", 19, 1, "BYTE"},
    {"wAlgo1FixedHeaderSizeBytes", 20, 2, "WORD"},
    {"bAlgo1DataVolumesPerCacheVolume", 22, 1, "BYTE"},
    {"bAlgo1TembraVolumeSizeBits", 23, 1, "BYTE"},
    {"bAlgo1MaxDataVolumeSizeBits", 24, 1, "BYTE"},
    {"bAlgo2Type", 25, 1, "BYTE"},
    {"bAlgo2BytesPerCacheLine", 26, 1, "BYTE"},
    {"wAlgo2FixedHeaderSizeBytes", 27, 2, "WORD"},
    {"bAlgo2DataVolumesPerCacheVolume", 29, 1, "BYTE"},
    {"bAlgo2TembraVolumeSizeBits", 30, 1, "BYTE"},
    {"bAlgo2MaxDataVolumeSizeBits", 31, 1, "BYTE"},
    {"bAlgo3Type", 32, 1, "BYTE"},
    {"bAlgo3BytesPerCacheLine", 33, 1, "BYTE"},
    {"wAlgo3FixedHeaderSizeBytes", 34, 2, "WORD"},
    {"bAlgo3DataVolumesPerCacheVolume", 36, 1, "BYTE"},
    {"bAlgo3TembraVolumeSizeBits", 37, 1, "BYTE"},
    {"bAlgo3MaxDataVolumeSizeBits", 38, 1, "BYTE"},
    {"reserved1", 39, 473, "BYTE []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }

static_assert(field("bAlgo3Type").offset ==
                  field("bAlgo0Type").offset + 3 * (field("bAlgo1Type").offset - field("bAlgo0Type").offset),
              "the algorithm entries follow each other");
} // namespace CacheRamInfoLayout

} // namespace StructureLayouts
