// The maintenance request: its duration, the time elapsed and the drives
// it concerns. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MaintenanceOperationLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwDuration", 0, 4, "DWORD"},
    {"dwElapsed", 4, 4, "DWORD"},
    {"pbMaintenanceFlags", 8, 256, "BYTE []"},
    {"wOffsetToExtendedMaintenanceFlags", 264, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 266, 2, "WORD"},
    {"dwTotalStructureLength", 268, 4, "DWORD"},
    {"dwFixedStructureLength", 272, 4, "DWORD"},
    {"reserved", 276, 236, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwDuration") == 0 && at("dwElapsed") == 4 && at("pbMaintenanceFlags") == 8 &&
              field("pbMaintenanceFlags").size == 256 && at("wOffsetToExtendedMaintenanceFlags") == 264 &&
              field("wOffsetToExtendedMaintenanceFlags").size == 2);
} // namespace MaintenanceOperationLayout

} // namespace StructureLayouts
