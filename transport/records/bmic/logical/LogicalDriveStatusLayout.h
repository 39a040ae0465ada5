// The logical-drive status answer (_LOGICAL_DRIVE_STATUS, BMIC 12h, 1536
// bytes, little-endian), member by member: one table of names, offsets,
// sizes and types, registered whole for decoding by name, and the offsets
// of the members the reads decode, taken from it by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace LogicalDriveStatusLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"bUnitStatus", 0, 1, "BYTE"},
    {"dwDriveFailureMap", 1, 4, "DWORD"},
    {"wReadErrorCount", 5, 64, "WORD []"},
    {"wWriteErrorCount", 69, 64, "WORD []"},
    {"bDriveErrorData", 133, 256, "BYTE []"},
    {"bDRQTimeOutCount", 389, 32, "BYTE []"},
    {"dwBlocksLeftToRecover", 421, 4, "DWORD"},
    {"bDriveRebuilding", 425, 1, "BYTE"},
    {"wRemapCount", 426, 64, "WORD []"},
    {"dwReplacementDriveMap", 490, 4, "DWORD"},
    {"dwActiveSpareMap", 494, 4, "DWORD"},
    {"bSpareStatus", 498, 1, "BYTE"},
    {"bSpareToReplaceMap", 499, 32, "BYTE []"},
    {"dwReplacedMarkedOKMap", 531, 4, "DWORD"},
    {"bMediaExchanged", 535, 1, "BYTE"},
    {"bCacheFailure", 536, 1, "BYTE"},
    {"bExpandFailure", 537, 1, "BYTE"},
    {"bUnitFlags", 538, 1, "BYTE"},
    {"pbBigDriveFailureMap", 539, 16, "BYTE []"},
    {"pwBigRemapCount", 555, 256, "WORD []"},
    {"pbBigReplacementDriveMap", 811, 16, "BYTE []"},
    {"pbBigActiveSpareMap", 827, 16, "BYTE []"},
    {"pbBigSpareToReplaceMap", 843, 128, "BYTE []"},
    {"pbBigReplacedMarkedOKMap", 971, 16, "BYTE []"},
    {"bBigDriveRebuilding", 987, 1, "BYTE"},
    {"qwBigBlocksLeftToRecover", 988, 8, "QWORD"},
    {"wNeverAccessedLBAZonesMap", 996, 2, "WORD"},
    {"wUnwrittenLBAZonesMap", 998, 2, "WORD"},
    {"bSourceResourceVolumeFlag", 1000, 1, "BYTE"},
    {"bReplicaState", 1001, 1, "BYTE"},
    {"wExtendedDriveRebuilding", 1002, 2, "WORD"},
    {"wOffsetToExtendedDriveFailureMap", 1004, 2, "WORD"},
    {"wOffsetToExtendedReplacementDriveMap", 1006, 2, "WORD"},
    {"wOffsetToExtendedActiveSpareMap", 1008, 2, "WORD"},
    {"wOffsetToExtendedReplacedMarkedOKMap", 1010, 2, "WORD"},
    {"wOffsetToExtendedSpareToReplaceMap", 1012, 2, "WORD"},
    {"wOffsetToExtendedRemapCount", 1014, 2, "WORD"},
    {"wOffsetToDriveRebuildPercentage", 1016, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 1018, 2, "WORD"},
    {"dwTotalStructureLength", 1020, 4, "DWORD"},
    {"wOffsetToExtendedRedundantPathFailureMap", 1024, 2, "WORD"},
    {"bEncryptionFlags", 1026, 1, "BYTE"},
    {"bRedundantCablingFlags", 1027, 1, "BYTE"},
    {"pbBigRedundantPathFailureMap", 1028, 16, "BYTE []"},
    {"dwFixedStructureLength", 1044, 4, "DWORD"},
    {"wOffsetToExtendedDriveOfflineMap", 1048, 2, "WORD"},
    {"bSecondaryUnitStatus", 1050, 1, "BYTE"},
    {"bAdditionalEncryptionFlags", 1051, 1, "BYTE"},
    {"dwLogicalDriveStateBitField", 1052, 4, "DWORD"},
    {"reserved1", 1056, 480, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1536;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }

constexpr std::size_t UnitStatus = at("bUnitStatus");
constexpr std::size_t BlocksLeftToRecover = at("dwBlocksLeftToRecover"); // 32 bits
constexpr std::size_t ReplacementDriveMap = at("dwReplacementDriveMap"); // 4 bytes
constexpr std::size_t SpareStatus = at("bSpareStatus");
constexpr std::size_t MediaExchanged = at("bMediaExchanged");
constexpr std::size_t ExpandFailure = at("bExpandFailure");
constexpr std::size_t UnitFlags = at("bUnitFlags");
constexpr std::size_t BigReplacementDriveMap = at("pbBigReplacementDriveMap"); // 16 bytes
constexpr std::size_t BigDriveRebuilding = at("bBigDriveRebuilding");
constexpr std::size_t BigBlocksLeftToRecover = at("qwBigBlocksLeftToRecover"); // 64 bits
constexpr std::size_t ExtendedDriveRebuilding = at("wExtendedDriveRebuilding"); // 16 bits
constexpr std::size_t OffsetToExtendedReplacementDriveMap = at("wOffsetToExtendedReplacementDriveMap"); // 16 bits
constexpr std::size_t OffsetToDriveRebuildPercentage = at("wOffsetToDriveRebuildPercentage"); // 16 bits
constexpr std::size_t EncryptionFlags = at("bEncryptionFlags");
constexpr std::size_t RedundantCablingFlags = at("bRedundantCablingFlags");
constexpr std::size_t FixedStructureLength = at("dwFixedStructureLength"); // 32 bits
constexpr std::size_t AdditionalEncryptionFlags = at("bAdditionalEncryptionFlags");

// The places the readers take, the drive maps with their three pieces.
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
static_assert(UnitStatus == 0 && at("bDriveRebuilding") == 425 && at("dwActiveSpareMap") == 494 &&
              at("bSpareToReplaceMap") == 499 && at("pwBigRemapCount") == 555 && UnitFlags == 538 &&
              at("pbBigActiveSpareMap") == 827 && at("pbBigSpareToReplaceMap") == 843 && BigDriveRebuilding == 987 &&
              ExtendedDriveRebuilding == 1002 && EncryptionFlags == 1026 && AdditionalEncryptionFlags == 1051 &&
              field("pbBigReplacementDriveMap").size == 16);
static_assert(at("dwDriveFailureMap") == 1 && field("dwDriveFailureMap").size == 4 &&
              at("pbBigDriveFailureMap") == 539 &&
              field("pbBigDriveFailureMap").size == 16 && at("wOffsetToExtendedDriveFailureMap") == 1004 &&
              field("wOffsetToExtendedDriveFailureMap").size == 2);
static_assert(field("dwActiveSpareMap").size == 4 && field("pbBigActiveSpareMap").size == 16 &&
              at("wOffsetToExtendedActiveSpareMap") == 1008 && field("wOffsetToExtendedActiveSpareMap").size == 2);
static_assert(field("bSpareToReplaceMap").size == 32 && field("pbBigSpareToReplaceMap").size == 128 &&
              at("wOffsetToExtendedSpareToReplaceMap") == 1012 &&
              field("wOffsetToExtendedSpareToReplaceMap").size == 2);
} // namespace LogicalDriveStatusLayout
} // namespace StructureLayouts
