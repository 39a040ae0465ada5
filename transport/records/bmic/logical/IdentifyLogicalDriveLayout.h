// The logical drive's identify record: block size and count, the drive
// parameter table, fault tolerance, identifier, label and the page 83h
// identifier. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace IdentifyLogicalDriveLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wBlockSize", 0, 2, "WORD"},
    {"dwBlocksOnVolume", 2, 4, "DWORD"},
    {"logicalDriveParamTable", 6, 16, "DRIVE_PARAM_TABLE"},
    {"bFaultToleranceMode", 22, 1, "BYTE"},
    {"reserved3", 23, 1, "RESERVED"},
    {"bBIOSDisableFlag", 24, 1, "BYTE"},
    {"reserved2", 25, 1, "RESERVED"},
    {"dwVolumeIdentifier", 26, 4, "DWORD"},
    {"sVolumeLabel", 30, 64, "char []"},
    {"qwBigBlocksInLogicalDrive", 94, 8, "QWORD"},
    {"bPage83Identifier", 102, 16, "BYTE []"},
    {"reserved1", 118, 394, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwVolumeIdentifier") == 26 && at("sVolumeLabel") == 30 && field("sVolumeLabel").size == 64 &&
              at("bPage83Identifier") == 102 && field("bPage83Identifier").size == 16);
} // namespace IdentifyLogicalDriveLayout

} // namespace StructureLayouts
