// The drives' error logs: one entry (the failed command with its status
// and sense), and the parallel and the serial SCSI logs that hold a run of
// entries. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace PhysicalDriveErrorLogEntryLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bErrorType", 0, 1, "BYTE"},
    {"bSCSIOperationCode", 1, 1, "BYTE"},
    {"bSCSIStatus", 2, 1, "BYTE"},
    {"bCAMStatus", 3, 1, "BYTE"},
    {"bSenseKey", 4, 1, "BYTE"},
    {"bQualifier", 5, 1, "BYTE"},
    {"bSenseCode", 6, 1, "BYTE"},
    {"bBlockValid", 7, 1, "BYTE"},
    {"dwBlock", 8, 4, "DWORD"},
    {"dwReferenceTime", 12, 4, "DWORD"},
    {"wAdditionalInformation", 16, 2, "WORD"},
    {"reserved", 18, 2, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 20;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PhysicalDriveErrorLogEntryLayout

namespace ParallelScsiPhysicalDriveErrorLogLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bEntrySize", 0, 1, "BYTE"},
    {"wEntryCount", 1, 2, "WORD"},
    {"bNextEntryOffset", 3, 1, "BYTE"},
    {"dwErrorsLogged", 4, 4, "DWORD"},
    {"PhysicalDriveErrorLogEntries", 8, 400, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"dwReferenceTime", 408, 4, "DWORD"},
    {"reserved", 412, 100, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ParallelScsiPhysicalDriveErrorLogLayout

namespace SerialScsiPhysicalDriveErrorLogLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bEntrySize", 0, 1, "BYTE"},
    {"wEntryCount", 1, 2, "WORD"},
    {"bNextEntryOffset", 3, 1, "BYTE"},
    {"dwErrorsLogged", 4, 4, "DWORD"},
    {"PhysicalDriveErrorLogEntries", 8, 1280, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"dwReferenceTime", 1288, 4, "DWORD"},
    {"reserved", 1292, 244, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1536;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SerialScsiPhysicalDriveErrorLogLayout

} // namespace StructureLayouts
