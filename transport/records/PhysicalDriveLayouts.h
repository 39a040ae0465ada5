// The layouts of the board power and power-mode records, and of the
// maintenance, drive-failing and device-reset requests, each table with its
// size and a by-name accessor for the readers that take single members.
// The physical drive's identify record has a header of its own.
// PhysicalDriveLayouts.cpp registers them all for decoding whole buffers by
// name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace TotalBoardPowerLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwTotalBoardPower", 0, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace TotalBoardPowerLayout

namespace GetPowerModeLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwPowerModeOperational", 0, 4, "DWORD"},
    {"dwPowerModeConfigured", 4, 4, "DWORD"},
    {"dwWarningMap", 8, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwPowerModeOperational") == 0 && at("dwPowerModeConfigured") == 4 && at("dwWarningMap") == 8);
} // namespace GetPowerModeLayout

namespace SetPowerModeLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwPowerMode", 0, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 4 && at("dwPowerMode") == 0);
} // namespace SetPowerModeLayout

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

namespace FailPhysicalDriveOperationLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wPhysicalDrive", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("wPhysicalDrive") == 0);
} // namespace FailPhysicalDriveOperationLayout

namespace ResetScsiDeviceOperationLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bSCSIBus", 0, 1, "BYTE"},
    {"bSCSIID", 1, 1, "BYTE"},
    {"reserved", 2, 510, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ResetScsiDeviceOperationLayout

} // namespace StructureLayouts
