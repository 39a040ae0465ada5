// The mirror drive pair record: for each physical drive, the drive it is
// paired with in a mirrored logical drive. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MirrorDrivePairInfoLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"pwPairedDrive", 0, 512, "WORD []"},
    {"wOffsetToExtendedPairedDrive", 512, 2, "WORD"},
    {"wMaximumPhysicalDrivesPerLogicalUnit", 514, 2, "WORD"},
    {"dwTotalStructureLength", 516, 4, "DWORD"},
    {"dwFixedStructureLength", 520, 4, "DWORD"},
    {"reserved", 524, 500, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1024;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("pwPairedDrive") == 0 && field("pwPairedDrive").size == 512 &&
              at("wOffsetToExtendedPairedDrive") == 512 && at("wMaximumPhysicalDrivesPerLogicalUnit") == 514);
} // namespace MirrorDrivePairInfoLayout

} // namespace StructureLayouts
