// The identify-controller reply (BMIC 11h), member by member: one table of
// names, offsets and widths, looked up by name when the code is compiled.
// The reply is little-endian; members whose names begin with "s" are
// fixed-width character fields without a terminator, "pb" members byte
// arrays, "b", "w" and "dw" members integers of 1, 2 and 4 bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace IdentifyController {

struct Member {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
};

inline constexpr Member Layout[] = {
    {"bConfiguredLogicalDrives", 0, 1},
    {"dwConfigurationSignature", 1, 4},
    {"sRAMFirmwareRev", 5, 4},
    {"sROMFirmwareRev", 9, 4},
    {"bHardwareRevision", 13, 1},
    {"sBootBlockRevision", 14, 4},
    {"dwDrivePresentMap", 18, 4},
    {"dwExternalDriveMap", 22, 4},
    {"dwBoardID", 26, 4},
    {"bSwappedCableFlags", 30, 1},
    {"dwNonDiskMap", 31, 4},
    {"bBadHostRAMAddr", 35, 1},
    {"bCPURev", 36, 1},
    {"bPDPIRev", 37, 1},
    {"bEPICRev", 38, 1},
    {"bWCXCRev", 39, 1},
    {"cMarketingRevision", 40, 1},
    {"bControllerFlags", 41, 1},
    {"bHostFlags", 42, 1},
    {"bExpandDisableCode", 43, 1},
    {"bProtocolChipCount", 44, 1},
    {"dwMaximumBlocks", 45, 4},
    {"dwControllerClock", 49, 4},
    {"bDrivesPerBus", 53, 1},
    {"pbBigDrivePresentMap", 54, 16},
    {"pbBigExternalDriveMap", 70, 16},
    {"pbBigNonDiskMap", 86, 16},
    {"wTaskFlags", 102, 2},
    {"bBussesForICL", 104, 1},
    {"bSupportedRedundantControllerModes", 105, 1},
    {"bCurrentRedundantControllerMode", 106, 1},
    {"bRedundantControllerStatus", 107, 1},
    {"bRedundantFailureReason", 108, 1},
    {"bUnsupportedNILEBusses", 109, 1},
    {"bHostI2CAutorev", 110, 1},
    {"bCPLDRevision", 111, 1},
    {"bFibreChipCount", 112, 1},
    {"bDaughterboardType", 113, 1},
    {"bMoreSwappedCableFlags", 114, 1},
    {"bUninterpreted115", 115, 1},
    {"bAccessModuleStatus", 116, 1},
    {"bQVGSupport", 117, 1},
    {"pbFeaturesSupported", 118, 11},
    {"sROMInactiveRev", 129, 4},
    {"bActiveROMStatus", 133, 1},
    {"bPPCtoPCIBridgeStatus", 134, 1},
    {"dwRedundantServerInfo", 135, 4},
    {"bPercentWriteCache", 139, 1},
    {"wDaughterboardSizeInMB", 140, 2},
    {"bCacheBatteryCount", 142, 1},
    {"wTotalAvailableMemorySize", 143, 2},
    {"bMoreControllerFlags", 145, 1},
    {"bXBoardHostI2CAutorev", 146, 1},
    {"bBatteryPICRev", 147, 1},
    {"sDDFFVersion", 148, 4},
    {"wMaximumLogicalDevicesSupported", 152, 2},
    {"wExtendedLogicalUnitCount", 154, 2},
    {"wMaximumPhysicalDevicesSupported", 156, 2},
    {"wMaximumPhysicalDrivesPerLogicalUnit", 158, 2},
    {"bEnclosureCount", 160, 1},
    {"bExpanderCount", 161, 1},
    {"wOffsetToExtendedDrivePresentMap", 162, 2},
    {"wOffsetToExtendedExternalDriveMap", 164, 2},
    {"wOffsetToExtendedNonDiskMap", 166, 2},
    {"bInternalPortStatus", 168, 8},
    {"bExternalPortStatus", 176, 8},
    {"dwYetMoreControllerFlags", 184, 4},
    {"bLastLockup", 188, 1},
    {"bPCISlot", 189, 1},
    {"wFirmwareBuildNumber", 190, 2},
    {"dwMaximumSafeFullStripeSizeMB", 192, 4},
    {"dwTotalStructureLength", 196, 4},
    {"sVendorID", 200, 8},
    {"sProductID", 208, 16},
    {"dwExtendedLastLockup", 224, 4},
    {"wMaximumRAID01StripeSize", 228, 2},
    {"wMaximumRAID45StripeSize", 230, 2},
    {"wMaximumRAID6StripeSize", 232, 2},
    {"wYetMoreSwappedCableFlags", 234, 2},
    {"bMaximumDevicePaths", 236, 1},
    {"bPowerUpNVRAMFlags", 237, 1},
    {"wOffsetToZonedInDriveMap", 238, 2},
    {"dwFixedStructureLength", 240, 4},
    {"sFirmwareCompileTimeStamp", 244, 24},
    {"dwEvenMoreControllerFlags", 268, 4},
    {"wHostInitializationCode", 272, 2},
    {"wOrvixImageSize", 274, 2},
    {"sOptionRomFWRev", 276, 4},
    {"wOptionRomFWBuild", 280, 2},
    {"dwEncryptionStatus", 282, 4},
    {"dwExtraControllerFlags", 286, 4},
    {"bPCIEGeneration", 290, 1},
    {"bPCIEWidth", 291, 1},
    {"bCurrentControllerMode", 292, 1},
    {"sPartNumber", 293, 32},
    {"reserved1", 325, 187},
};

inline constexpr std::size_t RecordSize = 512;

// The member of that name; a name the table lacks does not compile where
// the lookup is a constant expression.
constexpr const Member& member(std::string_view name)
{
    for (const Member& m : Layout)
        if (m.name == name)
            return m;
    throw "no such member of the identify-controller reply";
}

// Byte N of pbFeaturesSupported.
constexpr std::size_t featureByte(std::size_t n) { return member("pbFeaturesSupported").offset + n; }

// One flag of the reply: the byte that holds it and its bit.
struct Flag {
    std::size_t offset;
    unsigned bit;
};

// N-way mirroring supported (mirror groups of three drives, RAID 1ZDQ and
// 10ZDQ): bit 0 of feature byte 5. The device class's support flag and the
// published attribute both read it here.
inline constexpr Flag NWayMirroringSupported = {featureByte(5), 0};

namespace Check {
constexpr bool membersFollowEachOther()
{
    std::size_t next = 0;
    for (const Member& m : Layout) {
        if (m.offset != next)
            return false;
        next += m.width;
    }
    return next == RecordSize;
}
static_assert(membersFollowEachOther(), "the members cover the 512 bytes without gaps");
} // namespace Check

} // namespace IdentifyController
