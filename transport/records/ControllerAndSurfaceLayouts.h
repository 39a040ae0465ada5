// The layouts of the controller and logical-drive records: mirror drive
// pairs, configuration clearing, fault injection, bad-sector marking,
// redundant-controller parameters, cache flushing and logical-drive labels,
// each table with its size and a by-name accessor for the readers that take
// single members. The erase state, the logical-drive reorder buffer, the
// surface status and the surface delay have headers of their own.
// ControllerAndSurfaceLayouts.cpp registers them all for decoding whole
// buffers by name.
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

namespace ClearControllerConfigLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwActionBits", 0, 4, "DWORD"},
    {"dwDriveSpecifier", 4, 4, "DWORD"},
    {"reserved1", 8, 504, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwActionBits") == 0 && at("dwDriveSpecifier") == 4);
} // namespace ClearControllerConfigLayout

namespace InjectFaultLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwTimeToFirstFault", 0, 4, "DWORD"},
    {"dwTimeBetweenFaults", 4, 4, "DWORD"},
    {"dwFailureTypes", 8, 4, "DWORD"},
    {"dwErrorTypes", 12, 4, "DWORD"},
    {"dwBusMap", 16, 4, "DWORD"},
    {"pbDriveMap", 20, 16, "BYTE []"},
    {"reserved", 36, 2, "RESERVED []"},
    {"bCAMStatus", 38, 1, "BYTE"},
    {"bSCSIStatus", 39, 1, "BYTE"},
    {"bSenseKey", 40, 1, "BYTE"},
    {"bSenseCode", 41, 1, "BYTE"},
    {"bSenseCodeQualifier", 42, 1, "BYTE"},
    {"bSenseByte0", 43, 1, "BYTE"},
    {"dwSenseDataInfo", 44, 4, "DWORD"},
    {"reserved1", 48, 464, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwTimeToFirstFault") == 0 && at("dwTimeBetweenFaults") == 4 &&
              at("dwFailureTypes") == 8);
} // namespace InjectFaultLayout

namespace MarkBadSectorLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bDriveNumber", 0, 1, "BYTE"},
    {"bBytesToInvert", 1, 1, "BYTE"},
    {"wStartingByteToInvert", 2, 2, "WORD"},
    {"dwTargetBlock", 4, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 8;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MarkBadSectorLayout

namespace RedundantControllerParametersLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bSupportedControllerModes", 0, 1, "BYTE"},
    {"bCurrentControllerMode", 1, 1, "BYTE"},
    {"bControllerStatus", 2, 1, "BYTE"},
    {"bRedundantFailureReason", 3, 1, "BYTE"},
    {"dwRedundantWarningCodes", 4, 4, "DWORD"},
    {"bSlotControlFlags", 8, 1, "BYTE"},
    {"bLinkedIRQ", 9, 1, "BYTE"},
    {"wLinked16bitIOAddress", 10, 2, "WORD"},
    {"dwLinkedMemoryAddress", 12, 4, "DWORD"},
    {"sCurrentControllerIdentifier", 16, 32, "char []"},
    {"sLinkedControllerIdentifier", 48, 32, "char []"},
    {"sCommonControllerIdentifier", 80, 32, "char []"},
    {"bCurrentControllerType", 112, 1, "BYTE"},
    {"bLinkedControllerType", 113, 1, "BYTE"},
    {"wMoreSlotControlFlags", 114, 2, "WORD"},
    {"dwLinked32bitIOAddress", 116, 4, "DWORD"},
    {"pbPhysicalSlots", 120, 2, "BYTE []"},
    {"pbControllerOrder", 122, 2, "BYTE []"},
    {"dwCurrentLunOwnership", 124, 4, "DWORD"},
    {"dwPreferedLunOwnership", 128, 4, "DWORD"},
    {"bMinimumPercentProxiedRequests", 132, 1, "BYTE"},
    {"bMinimumRequestsForImplicitPathChange", 133, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterBoot", 134, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterPathChange", 135, 1, "BYTE"},
    {"wOffsetToExtendedCurrentLunOwnership", 136, 2, "WORD"},
    {"wOffsetToExtendedPreferedLunOwnership", 138, 2, "WORD"},
    {"dwTotalStructureLength", 140, 4, "DWORD"},
    {"wMaximumLogicalDevicesSupported", 144, 2, "WORD"},
    {"dwFixedStructureLength", 146, 4, "DWORD"},
    {"reserved1", 150, 362, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RedundantControllerParametersLayout

namespace FlushDisableCacheLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wDisableFlag", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("wDisableFlag") == 0);
} // namespace FlushDisableCacheLayout

namespace LabelLogicalDriveLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwLogicalDriveIdentifier", 0, 4, "DWORD"},
    {"pbLogicalDriveLabel", 4, 64, "BYTE []"},
    {"reserved", 68, 444, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwLogicalDriveIdentifier") == 0 && at("pbLogicalDriveLabel") == 4 &&
              field("pbLogicalDriveLabel").size == 64);
} // namespace LabelLogicalDriveLayout

} // namespace StructureLayouts
