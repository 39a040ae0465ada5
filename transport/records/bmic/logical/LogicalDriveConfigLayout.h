// The logical-drive configuration record (BMIC 50h sense, 51h set, 1024
// bytes) and the translated fixed-disk geometry table inside it, member by
// member: one table each of names, offsets, sizes and types, registered
// whole for decoding by name, from which the readers take their offsets by
// name. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace DriveParamTableLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wMaxCylinders", 0, 2, "WORD"},
    {"bMaxHeads", 2, 1, "BYTE"},
    {"bTranslationSignature", 3, 1, "BYTE"},
    {"bPhysSectorsPerTrack", 4, 1, "BYTE"},
    {"wPreCompCylinder", 5, 2, "WORD"},
    {"bMaxECCBurst", 7, 1, "BYTE"},
    {"bDriveControl", 8, 1, "BYTE"},
    {"wMaxPhysicalCylinders", 9, 2, "WORD"},
    {"bMaxPhysicalHeads", 11, 1, "BYTE"},
    {"wLandingZone", 12, 2, "WORD"},
    {"bSectorsPerTrack", 14, 1, "BYTE"},
    {"bChecksum", 15, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = 16;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }
static_assert(at("wMaxCylinders") == 0 && at("bMaxHeads") == 2 && at("bSectorsPerTrack") == 14);
} // namespace DriveParamTableLayout

namespace LogicalDriveConfigLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSignature", 0, 4, "DWORD"},
    {"wCPCPort", 4, 2, "WORD"},
    {"bDataDistributionMode", 6, 1, "BYTE"},
    {"bSurfaceAnalysisControl", 7, 1, "BYTE"},
    {"wPhysicalDrives", 8, 2, "WORD"},
    {"wAssignedDrives", 10, 2, "WORD"},
    {"wFaultToleranceMode", 12, 2, "WORD"},
    {"wDrivesConsumedForFaultTolerance", 14, 2, "WORD"},
    {"qwBigBlocksInLogicalDrive", 16, 8, "QWORD"},
    {"wBlockSize", 24, 2, "WORD"},
    {"bMoreUnitFlags", 26, 1, "BYTE"},
    {"reserved1", 27, 1, "RESERVED []"},
    {"bFastParityInitialization", 28, 1, "BYTE"},
    {"bNumberOfParityGroups", 29, 1, "BYTE"},
    {"logicalDriveParamTable", 30, 16, "DRIVE_PARAM_TABLE"},
    {"dwDriveAssignmentMap", 46, 4, "DWORD"},
    {"wDistribution", 50, 2, "WORD"},
    {"dwSpareAssignmentMap", 52, 4, "DWORD"},
    {"bBreakUpFlags", 56, 1, "BYTE"},
    {"bConfigurationFlags", 57, 1, "BYTE"},
    {"dwOtherVolumeSignature", 58, 4, "DWORD"},
    {"wOS", 62, 2, "WORD"},
    {"bControllerOrder", 64, 1, "BYTE"},
    {"bAdditionalInfo", 65, 1, "BYTE"},
    {"dwDataOffset", 66, 4, "DWORD"},
    {"bBackedOutWriteDrives", 70, 1, "BYTE"},
    {"bParityDistributionMode", 71, 1, "BYTE"},
    {"bParityShiftFactor", 72, 1, "BYTE"},
    {"bBIOSDisableFlag", 73, 1, "BYTE"},
    {"dwBlocksOnVolume", 74, 4, "DWORD"},
    {"dwBlocksPerDrive", 78, 4, "DWORD"},
    {"bConfigModMajorVer", 82, 1, "BYTE"},
    {"bConfigModMinorVer", 83, 1, "BYTE"},
    {"bGUIMajorVer", 84, 1, "BYTE"},
    {"bGUIMinorVer", 85, 1, "BYTE"},
    {"bGUIOptions", 86, 1, "BYTE"},
    {"bLogicalDriveProperty", 87, 1, "BYTE"},
    {"bLogicalDriveAlignment", 88, 1, "BYTE"},
    {"dwBackupTimestamp", 89, 4, "DWORD"},
    {"bScratchPad", 93, 5, "BYTE []"},
    {"pbBigDriveAssignmentMap", 98, 16, "BYTE []"},
    {"pbBigSpareAssignmentMap", 114, 16, "BYTE []"},
    {"bSnapshotSourceVolume", 130, 1, "BYTE"},
    {"bDriveTypeMixFlag", 131, 1, "BYTE"},
    {"reserved2", 132, 96, "RESERVED []"},
    {"bSnapshotResourceVolumeFlag", 228, 1, "BYTE"},
    {"bSnapshotRISCounter", 229, 1, "BYTE"},
    {"wExtendedSnapshotSourceVolume", 230, 2, "WORD"},
    {"wOtherVolumeDriveNumber", 232, 2, "WORD"},
    {"qwExtendedOffsetToData", 234, 8, "QWORD"},
    {"qwExtendedBlocksPerDrive", 242, 8, "QWORD"},
    {"wOffsetToExtendedDriveAssignmentMap", 250, 2, "WORD"},
    {"wOffsetToExtendedSpareAssignmentMap", 252, 2, "WORD"},
    {"wOffsetToExtendedPhysicalDriveOrderList", 254, 2, "WORD"},
    {"dwTotalStructureLength", 256, 4, "DWORD"},
    {"wMaximumPhysicalDevicesSupported", 260, 2, "WORD"},
    {"wMaximumPhysicalDrivesPerLogicalUnit", 262, 2, "WORD"},
    {"dwFixedStructureLength", 264, 4, "DWORD"},
    {"bLUCacheBits", 268, 1, "BYTE"},
    {"bLUCacheState", 269, 1, "BYTE"},
    {"bLUCacheNumberOfPrimaryUnits", 270, 1, "BYTE"},
    {"wLUCacheOtherUnitNumber", 271, 2, "WORD"},
    {"bLUCacheCachingAlgorithm", 273, 1, "BYTE"},
    {"bLUCacheWritePolicy", 274, 1, "BYTE"},
    {"dwCacheLineSizeBlocks", 275, 4, "DWORD"},
    {"bLUMaxWriteCmds", 279, 1, "BYTE"},
    {"bLUMaxReadCmds", 280, 1, "BYTE"},
    {"reserved3", 281, 7, "RESERVED []"},
    {"bLUCacheAlgorithmDetails", 288, 12, "BYTE []"},
    {"reserved5", 300, 724, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1024;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The places the readers and the configuration writes take, the drive maps
// with their three pieces.
static_assert(at("bDataDistributionMode") == 6 && at("wAssignedDrives") == 10 && at("wFaultToleranceMode") == 12 &&
              at("wDrivesConsumedForFaultTolerance") == 14 && at("wBlockSize") == 24 && at("bBreakUpFlags") == 56 &&
              at("bConfigurationFlags") == 57 && at("dwOtherVolumeSignature") == 58 &&
              at("bParityDistributionMode") == 71 && at("bParityShiftFactor") == 72 && at("bBIOSDisableFlag") == 73 &&
              at("dwBlocksOnVolume") == 74 && at("bConfigModMajorVer") == 82 && at("dwBackupTimestamp") == 89 &&
              at("bScratchPad") == 93 && field("bScratchPad").size == 5 && at("bDriveTypeMixFlag") == 131 &&
              at("wOtherVolumeDriveNumber") == 232 && at("dwFixedStructureLength") == 264 &&
              at("bLUCacheBits") == 268 && at("wLUCacheOtherUnitNumber") == 271 &&
              at("bLUCacheCachingAlgorithm") == 273 && at("bLUCacheWritePolicy") == 274 &&
              at("dwCacheLineSizeBlocks") == 275);
static_assert(field("bLogicalDriveAlignment").end() - at("bConfigModMajorVer") == 7 &&
              field("logicalDriveParamTable").size == 16 &&
              at("logicalDriveParamTable") + StructureLayouts::DriveParamTableLayout::at("wLandingZone") == 42);
static_assert(at("dwDriveAssignmentMap") == 46 && field("dwDriveAssignmentMap").size == 4 &&
              at("pbBigDriveAssignmentMap") == 98 && field("pbBigDriveAssignmentMap").size == 16 &&
              at("wOffsetToExtendedDriveAssignmentMap") == 250 &&
              field("wOffsetToExtendedDriveAssignmentMap").size == 2);
static_assert(at("dwSpareAssignmentMap") == 52 && field("dwSpareAssignmentMap").size == 4 &&
              at("pbBigSpareAssignmentMap") == 114 && field("pbBigSpareAssignmentMap").size == 16 &&
              at("wOffsetToExtendedSpareAssignmentMap") == 252 &&
              field("wOffsetToExtendedSpareAssignmentMap").size == 2);
} // namespace LogicalDriveConfigLayout

} // namespace StructureLayouts
