// The monitor-and-performance violations: for each physical drive, the
// thresholds it crossed. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SenseMnpViolationsLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"pbThresholdViolationFlags", 0, 256, "BYTE []"},
    {"wOffsetToExtendedThresholdViolationFlags", 256, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 258, 2, "WORD"},
    {"dwTotalStructureLength", 260, 4, "DWORD"},
    {"dwFixedStructureLength", 264, 4, "DWORD"},
    {"reserved", 268, 244, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SenseMnpViolationsLayout

} // namespace StructureLayouts
