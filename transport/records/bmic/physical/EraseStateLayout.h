// The erase-state buffer of Sense Erase Progress and Erase Drive,
// little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace EraseStateLayout {

// The erase-state buffer (512 bytes), member by member, registered whole
// for decoding by name. The offset members are 32 bits wide although
// their names say otherwise.
inline constexpr StructureLayout::Member Members[] = {
    {"wOffsetToPhysicalDriveEraseState", 0, 4, "DWORD"},
    {"wOffsetToLogicalDriveEraseState", 4, 4, "DWORD"},
    {"wMaximumPhysicalDevicesSupported", 8, 2, "WORD"},
    {"wMaximumLogicalDevicesSupported", 10, 2, "WORD"},
    {"dwTotalStructureLength", 12, 4, "DWORD"},
    {"dwFixedStructureLength", 16, 4, "DWORD"},
    {"bSupportFlags", 20, 1, "BYTE"},
    {"bOptionFlags", 21, 1, "BYTE"},
    {"reserved", 22, 490, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("wOffsetToPhysicalDriveEraseState") == 0 && field("wOffsetToPhysicalDriveEraseState").size == 4 &&
              at("wOffsetToLogicalDriveEraseState") == 4 && field("wOffsetToLogicalDriveEraseState").size == 4 &&
              at("wMaximumPhysicalDevicesSupported") == 8 && at("wMaximumLogicalDevicesSupported") == 10);
} // namespace EraseStateLayout
} // namespace StructureLayouts
