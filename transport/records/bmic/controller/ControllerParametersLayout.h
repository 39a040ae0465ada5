// The controller parameters record (BMIC 64h sense, 63h set), member by
// member: one table of names, offsets, sizes and types, registered whole
// for decoding by name, from which the readers take their offsets by name.
// Little-endian. The option-ROM password is marked secret, so decoding
// never shows it.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ControllerParametersLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"bLEDFlag", 0, 1, "BYTE"},
    {"bCmdListVerification", 1, 1, "BYTE"},
    {"bBackedOutWriteDrives", 2, 1, "BYTE"},
    {"wParityStripes", 3, 2, "WORD"},
    {"bControllerConfigurationFlags", 5, 1, "BYTE"},
    {"wQueueDepth", 6, 2, "WORD"},
    {"wElevatorTrend", 8, 2, "WORD"},
    {"bElevatorState", 10, 1, "BYTE"},
    {"bForceScanComplete", 11, 1, "BYTE"},
    {"bForcedTransferMode", 12, 1, "BYTE"},
    {"bForcedTransferWidth", 13, 1, "BYTE"},
    {"bRebuildPriority", 14, 1, "BYTE"},
    {"bExpandPriority", 15, 1, "BYTE"},
    {"bHostSdbASICFix", 16, 1, "BYTE"},
    {"bPDPIBurstDisabled", 17, 1, "BYTE"},
    {"sSoftwareName", 18, 64, "char []"},
    {"sHardwareName", 82, 32, "char []"},
    {"bBridgeRevision", 114, 1, "BYTE"},
    {"bSnapshotPriority", 115, 1, "BYTE"},
    {"dwOSSpecific", 116, 4, "DWORD"},
    {"bPOSTPromptTimeout", 120, 1, "BYTE"},
    {"bAutomaticDriveSlamming", 121, 1, "BYTE"},
    {"bDevicePathSelectionMethod", 122, 1, "BYTE"},
    {"bNVRAMFlags", 123, 1, "BYTE"},
    {"bCacheNVRAMFlags", 124, 1, "BYTE"},
    {"bDriveConfigurationFlags", 125, 1, "BYTE"},
    {"reserved2", 126, 2, "RESERVED []"},
    {"bOverTemperatureWarning", 128, 1, "BYTE"},
    {"bOverTemperatureShutdown", 129, 1, "BYTE"},
    {"bOverTemperatureConditionCancelled", 130, 1, "BYTE"},
    {"bMaxCoalesceCommands", 131, 1, "BYTE"},
    {"dwMaxCoalesceDelay", 132, 4, "DWORD"},
    {"sORVIXPassword", 136, 4, "char []", StructureLayout::Secret},
    {"sAccessID", 140, 16, "char []"},
    {"sPrimaryBootLUN", 156, 16, "BYTE []"},
    {"sSecondaryBootLUN", 172, 16, "BYTE []"},
    {"dwTotalStructureLength", 188, 4, "DWORD"},
    {"wRAMDriveNumber", 192, 2, "WORD"},
    {"wRAMDriveSizeInMiB", 194, 2, "WORD"},
    {"dwMoreConfigFlags", 196, 4, "DWORD"},
    {"dwMoreNVRAMFlags", 200, 4, "DWORD"},
    {"wElevatorLatencySetting", 204, 2, "WORD"},
    {"reserved0", 206, 1, "RESERVED"},
    {"bConnectorMode", 207, 16, "BYTE []"},
    {"reserved1", 223, 289, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }

// The places the readers and the configuration writes take.
static_assert(field("bControllerConfigurationFlags").offset == 5 && field("bElevatorState").offset == 10 &&
              field("bForcedTransferMode").offset == 12 && field("bForcedTransferWidth").offset == 13 &&
              field("bRebuildPriority").offset == 14 && field("bExpandPriority").offset == 15 &&
              field("bAutomaticDriveSlamming").offset == 121 && field("bDevicePathSelectionMethod").offset == 122 &&
              field("bNVRAMFlags").offset == 123 && field("bDriveConfigurationFlags").offset == 125 &&
              field("sPrimaryBootLUN").offset == 156 && field("sPrimaryBootLUN").size == 16 &&
              field("sSecondaryBootLUN").offset == 172 && field("sSecondaryBootLUN").size == 16 &&
              field("bConnectorMode").offset == 207 && field("bConnectorMode").size == 16);
} // namespace ControllerParametersLayout

} // namespace StructureLayouts
