// The identify-controller reply (BMIC 11h), member by member: one table of
// names, offsets, sizes and types, looked up by name when the code is
// compiled and registered whole for decoding by name. The reply is
// little-endian; "char" members are fixed-width character fields without a
// terminator, "BYTE []" members byte arrays, "BYTE", "WORD" and "DWORD"
// members integers of 1, 2 and 4 bytes. Byte 115 belongs to no member.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace IdentifyControllerLayout {

using Member = StructureLayout::Member;

inline constexpr Member Layout[] = {
    {"bConfiguredLogicalDrives", 0, 1, "BYTE"},
    {"dwConfigurationSignature", 1, 4, "DWORD"},
    {"sRAMFirmwareRev", 5, 4, "char []"},
    {"sROMFirmwareRev", 9, 4, "char []"},
    {"bHardwareRevision", 13, 1, "BYTE"},
    {"sBootBlockRevision", 14, 4, "char []"},
    {"dwDrivePresentMap", 18, 4, "DWORD"},
    {"dwExternalDriveMap", 22, 4, "DWORD"},
    {"dwBoardID", 26, 4, "DWORD"},
    {"bSwappedCableFlags", 30, 1, "BYTE"},
    {"dwNonDiskMap", 31, 4, "DWORD"},
    {"bBadHostRAMAddr", 35, 1, "BYTE"},
    {"bCPURev", 36, 1, "BYTE"},
    {"bPDPIRev", 37, 1, "BYTE"},
    {"bEPICRev", 38, 1, "BYTE"},
    {"bWCXCRev", 39, 1, "BYTE"},
    {"cMarketingRevision", 40, 1, "char"},
    {"bControllerFlags", 41, 1, "BYTE"},
    {"bHostFlags", 42, 1, "BYTE"},
    {"bExpandDisableCode", 43, 1, "BYTE"},
    {"bProtocolChipCount", 44, 1, "BYTE"},
    {"dwMaximumBlocks", 45, 4, "DWORD"},
    {"dwControllerClock", 49, 4, "DWORD"},
    {"bDrivesPerBus", 53, 1, "BYTE"},
    {"pbBigDrivePresentMap", 54, 16, "BYTE []"},
    {"pbBigExternalDriveMap", 70, 16, "BYTE []"},
    {"pbBigNonDiskMap", 86, 16, "BYTE []"},
    {"wTaskFlags", 102, 2, "WORD"},
    {"bBussesForICL", 104, 1, "BYTE"},
    {"bSupportedRedundantControllerModes", 105, 1, "BYTE"},
    {"bCurrentRedundantControllerMode", 106, 1, "BYTE"},
    {"bRedundantControllerStatus", 107, 1, "BYTE"},
    {"bRedundantFailureReason", 108, 1, "BYTE"},
    {"bUnsupportedNILEBusses", 109, 1, "BYTE"},
    {"bHostI2CAutorev", 110, 1, "BYTE"},
    {"bCPLDRevision", 111, 1, "BYTE"},
    {"bFibreChipCount", 112, 1, "BYTE"},
    {"bDaughterboardType", 113, 1, "BYTE"},
    {"bMoreSwappedCableFlags", 114, 1, "BYTE"},
    {"bAccessModuleStatus", 116, 1, "BYTE"},
    {"bQVGSupport", 117, 1, "BYTE"},
    {"pbFeaturesSupported", 118, 11, "BYTE []"},
    {"sROMInactiveRev", 129, 4, "char []"},
    {"bActiveROMStatus", 133, 1, "BYTE"},
    {"bPPCtoPCIBridgeStatus", 134, 1, "BYTE"},
    {"dwRedundantServerInfo", 135, 4, "DWORD"},
    {"bPercentWriteCache", 139, 1, "BYTE"},
    {"wDaughterboardSizeInMB", 140, 2, "WORD"},
    {"bCacheBatteryCount", 142, 1, "BYTE"},
    {"wTotalAvailableMemorySize", 143, 2, "WORD"},
    {"bMoreControllerFlags", 145, 1, "BYTE"},
    {"bXBoardHostI2CAutorev", 146, 1, "BYTE"},
    {"bBatteryPICRev", 147, 1, "BYTE"},
    {"sDDFFVersion", 148, 4, "char []"},
    {"wMaximumLogicalDevicesSupported", 152, 2, "WORD"},
    {"wExtendedLogicalUnitCount", 154, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 156, 2, "WORD"},
    {"wMaximumPhysicalDrivesPerLogicalUnit", 158, 2, "WORD"},
    {"bEnclosureCount", 160, 1, "BYTE"},
    {"bExpanderCount", 161, 1, "BYTE"},
    {"wOffsetToExtendedDrivePresentMap", 162, 2, "WORD"},
    {"wOffsetToExtendedExternalDriveMap", 164, 2, "WORD"},
    {"wOffsetToExtendedNonDiskMap", 166, 2, "WORD"},
    {"bInternalPortStatus", 168, 8, "BYTE []"},
    {"bExternalPortStatus", 176, 8, "BYTE []"},
    {"dwYetMoreControllerFlags", 184, 4, "DWORD"},
    {"bLastLockup", 188, 1, "BYTE"},
    {"bPCISlot", 189, 1, "BYTE"},
    {"wFirmwareBuildNumber", 190, 2, "WORD"},
    {"dwMaximumSafeFullStripeSizeMB", 192, 4, "DWORD"},
    {"dwTotalStructureLength", 196, 4, "DWORD"},
    {"sVendorID", 200, 8, "char []"},
    {"sProductID", 208, 16, "char []"},
    {"dwExtendedLastLockup", 224, 4, "DWORD"},
    {"wMaximumRAID01StripeSize", 228, 2, "WORD"},
    {"wMaximumRAID45StripeSize", 230, 2, "WORD"},
    {"wMaximumRAID6StripeSize", 232, 2, "WORD"},
    {"wYetMoreSwappedCableFlags", 234, 2, "WORD"},
    {"bMaximumDevicePaths", 236, 1, "BYTE"},
    {"bPowerUpNVRAMFlags", 237, 1, "BYTE"},
    {"wOffsetToZonedInDriveMap", 238, 2, "WORD"},
    {"dwFixedStructureLength", 240, 4, "DWORD"},
    {"sFirmwareCompileTimeStamp", 244, 24, "char []"},
    {"dwEvenMoreControllerFlags", 268, 4, "DWORD"},
    {"wHostInitializationCode", 272, 2, "WORD"},
    {"wOrvixImageSize", 274, 2, "WORD"},
    {"sOptionRomFWRev", 276, 4, "char []"},
    {"wOptionRomFWBuild", 280, 2, "WORD"},
    {"dwEncryptionStatus", 282, 4, "DWORD"},
    {"dwExtraControllerFlags", 286, 4, "DWORD"},
    {"bPCIEGeneration", 290, 1, "BYTE"},
    {"bPCIEWidth", 291, 1, "BYTE"},
    {"bCurrentControllerMode", 292, 1, "BYTE"},
    {"sPartNumber", 293, 32, "char []"},
    {"reserved1", 325, 187, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

// The member of that name; a name the table lacks does not compile where
// the lookup is a constant expression.
constexpr const Member& field(std::string_view name) { return StructureLayout::member(Layout, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The members several readers of the reply take.
inline constexpr const Member& ControllerFlags = field("bControllerFlags");
inline constexpr const Member& ExtraControllerFlags = field("dwExtraControllerFlags");
inline constexpr const Member& EvenMoreControllerFlags = field("dwEvenMoreControllerFlags");
inline constexpr const Member& YetMoreControllerFlags = field("dwYetMoreControllerFlags");
inline constexpr const Member& ConfiguredLogicalDrives = field("bConfiguredLogicalDrives");
inline constexpr const Member& ExtendedLogicalUnitCount = field("wExtendedLogicalUnitCount");
inline constexpr const Member& OffsetToExtendedDrivePresentMap = field("wOffsetToExtendedDrivePresentMap");
inline constexpr const Member& EncryptionStatus = field("dwEncryptionStatus");
inline constexpr const Member& CurrentControllerMode = field("bCurrentControllerMode");

// Byte N of pbFeaturesSupported.
inline constexpr std::size_t FeaturesSupported = at("pbFeaturesSupported");
constexpr std::size_t featureByte(std::size_t n) { return FeaturesSupported + n; }

// One flag of the reply: the byte that holds it and its bit.
struct Flag {
    std::size_t offset;
    unsigned bit;
};

// N-way mirroring supported (mirror groups of three drives, RAID 1ZDQ and
// 10ZDQ): bit 0 of feature byte 5. The device class's support flag and the
// published attribute both read it here.
inline constexpr Flag NWayMirroringSupported = {featureByte(5), 0};

static_assert(StructureLayout::wellFormed(Layout, RecordSize), "the members follow each other and end at 512 bytes");

// The places the readers take, the drive maps with their three pieces.
static_assert(at("bConfiguredLogicalDrives") == 0 && at("sRAMFirmwareRev") == 5 && at("dwBoardID") == 26 &&
              field("dwBoardID").size == 4 && at("bDrivesPerBus") == 53 &&
              at("bCurrentRedundantControllerMode") == 106 && at("bRedundantFailureReason") == 108 &&
              at("bMoreControllerFlags") == 145 && at("wMaximumLogicalDevicesSupported") == 0x98 &&
              at("wExtendedLogicalUnitCount") == 154 && at("wMaximumPhysicalDevicesSupported") == 0x9C &&
              at("bPCISlot") == 0xBD);
static_assert(at("dwDrivePresentMap") == 18 && field("dwDrivePresentMap").size == 4 &&
              at("pbBigDrivePresentMap") == 54 && field("pbBigDrivePresentMap").size == 16 &&
              at("wOffsetToExtendedDrivePresentMap") == 162 && field("wOffsetToExtendedDrivePresentMap").size == 2);
static_assert(at("dwNonDiskMap") == 31 && field("dwNonDiskMap").size == 4 && at("pbBigNonDiskMap") == 86 &&
              field("pbBigNonDiskMap").size == 16 && at("wOffsetToExtendedNonDiskMap") == 166 &&
              field("wOffsetToExtendedNonDiskMap").size == 2);
} // namespace IdentifyControllerLayout
} // namespace StructureLayouts
