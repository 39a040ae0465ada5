// The layouts of the physical drive's identify record, the board power and
// power-mode records, and the maintenance, drive-failing and device-reset
// requests.
#include "operations/diagnostics/StructureLayouts.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member PhysicalDriveStatus[] = {
    {"bSCSIBus", 0, 1, "BYTE"},
    {"bSCSIID", 1, 1, "BYTE"},
    {"wLogicalBlockSize", 2, 2, "WORD"},
    {"dwTotalBlocks", 4, 4, "DWORD"},
    {"dwReservedBlocks", 8, 4, "DWORD"},
    {"sDriveModel", 12, 40, "char []"},
    {"sDriveSerialNumber", 52, 40, "char []"},
    {"sDriveFirmwareRevision", 92, 8, "char []"},
    {"bSCSIInquiryBits", 100, 1, "BYTE"},
    {"bBaldrenDriveStamped", 101, 1, "BYTE"},
    {"bLastFailureReason", 102, 1, "BYTE"},
    {"bDeviceFlags", 103, 1, "BYTE"},
    {"bMoreDeviceFlags", 104, 1, "BYTE"},
    {"bSCSILun", 105, 1, "BYTE"},
    {"bYetMoreDeviceFlags", 106, 1, "BYTE"},
    {"bEvenMoreDeviceFlags", 107, 1, "BYTE"},
    {"dwSpiSpeedRules", 108, 4, "DWORD"},
    {"sPhysicalPort", 112, 2, "char []"},
    {"bPhysicalBox", 114, 1, "BYTE"},
    {"bPhysicalBay", 115, 1, "BYTE"},
    {"dwRPM", 116, 4, "DWORD"},
    {"bDeviceType", 120, 1, "BYTE"},
    {"bSATAVersion", 121, 1, "BYTE"},
    {"qwBIGTotalBlockCount", 122, 8, "QWORD"},
    {"qwRISStartingLBA", 130, 8, "QWORD"},
    {"dwRISSize", 138, 4, "DWORD"},
    {"bWWID", 142, 20, "BYTE []"},
    {"bControllerPHYMap", 162, 32, "BYTE []"},
    {"wPHYCount", 194, 2, "WORD"},
    {"bPHYConnectedDeviceType", 196, 256, "BYTE []"},
    {"bPHYToDriveBayNumber", 452, 256, "BYTE []"},
    {"wPHYToAttachedDeviceIndex", 708, 512, "WORD []"},
    {"bBoxIndex", 1220, 1, "BYTE"},
    {"bVORNSupport", 1221, 1, "BYTE"},
    {"wExtraDeviceFlags", 1222, 2, "WORD"},
    {"bNegotiatedLinkRate", 1224, 256, "BYTE []"},
    {"bPhyToPhyMap", 1480, 256, "BYTE []"},
    {"bRedundantPathPresentMap", 1736, 1, "BYTE"},
    {"bRedundantPathFailureMap", 1737, 1, "BYTE"},
    {"bActivePathNumber", 1738, 1, "BYTE"},
    {"sMultiPathPort1", 1739, 2, "char []"},
    {"sMultiPathPort2", 1741, 2, "char []"},
    {"sMultiPathPort3", 1743, 2, "char []"},
    {"sMultiPathPort4", 1745, 2, "char []"},
    {"sMultiPathPort5", 1747, 2, "char []"},
    {"sMultiPathPort6", 1749, 2, "char []"},
    {"sMultiPathPort7", 1751, 2, "char []"},
    {"sMultiPathPort8", 1753, 2, "char []"},
    {"bMultiPathBox1", 1755, 1, "BYTE"},
    {"bMultiPathBox2", 1756, 1, "BYTE"},
    {"bMultiPathBox3", 1757, 1, "BYTE"},
    {"bMultiPathBox4", 1758, 1, "BYTE"},
    {"bMultiPathBox5", 1759, 1, "BYTE"},
    {"bMultiPathBox6", 1760, 1, "BYTE"},
    {"bMultiPathBox7", 1761, 1, "BYTE"},
    {"bMultiPathBox8", 1762, 1, "BYTE"},
    {"bMultiLUNDeviceLUNCount", 1763, 1, "BYTE"},
    {"sMinimumGoodFirmwareRevision", 1764, 8, "char []"},
    {"bVendorUniqueInquiryBytes", 1772, 20, "BYTE []"},
    {"bCurrentTemperature", 1792, 1, "BYTE"},
    {"bTemperatureThreshold", 1793, 1, "BYTE"},
    {"bMaximumTemperature", 1794, 1, "BYTE"},
    {"bLogicalBlocksPerPhysicalBlock", 1795, 1, "BYTE"},
    {"wCurrentQDepthLimit", 1796, 2, "WORD"},
    {"pbSwitchName", 1798, 10, "BYTE []"},
    {"wSwitchPort", 1808, 2, "WORD"},
    {"pbAlternatePathsSwitchName", 1810, 40, "BYTE []"},
    {"pbAlternatePathsSwitchPort", 1850, 8, "BYTE []"},
    {"wPowerOnHours", 1858, 2, "WORD"},
    {"wPercentEnduranceUsed", 1860, 2, "WORD"},
    {"bDriveAuthentication", 1862, 1, "BYTE"},
    {"bTovlerAuthentication", 1863, 1, "BYTE"},
    {"bTovlerApplicationVersion", 1864, 1, "BYTE"},
    {"bTovlerBootloaderVersion", 1865, 1, "BYTE"},
    {"bSanitizeEraseSupport", 1866, 1, "BYTE"},
    {"bEncryptionFlags", 1867, 1, "BYTE"},
    {"sEncryptionKeyName", 1868, 64, "char []"},
    {"dwMiscDriveFlags", 1932, 4, "DWORD"},
    {"wDEKIndex", 1936, 2, "WORD"},
    {"wDriveEncryptionFlags", 1938, 2, "WORD"},
    {"wMaxOverwriteTime", 1940, 2, "WORD"},
    {"wMaxBlockEraseTime", 1942, 2, "WORD"},
    {"wMaxCryptoEraseTime", 1944, 2, "WORD"},
    {"bConnectorMode", 1946, 1, "BYTE"},
    {"bConnectorInfo", 1947, 4, "BYTE []"},
    {"bLongConnectorName", 1951, 64, "BYTE []"},
    {"bDeviceUniqueID", 2015, 16, "BYTE []"},
    {"bMaxLinkRate", 2031, 256, "BYTE []"},
    {"reserved1", 2287, 273, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(PhysicalDriveStatus, 2560));

constexpr Member TotalBoardPower[] = {
    {"dwTotalBoardPower", 0, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(TotalBoardPower, 4));

constexpr Member GetPowerMode[] = {
    {"dwPowerModeOperational", 0, 4, "DWORD"},
    {"dwPowerModeConfigured", 4, 4, "DWORD"},
    {"dwWarningMap", 8, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(GetPowerMode, 12));

constexpr Member SetPowerMode[] = {
    {"dwPowerMode", 0, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(SetPowerMode, 4));

constexpr Member MaintenanceOperation[] = {
    {"dwDuration", 0, 4, "DWORD"},
    {"dwElapsed", 4, 4, "DWORD"},
    {"pbMaintenanceFlags", 8, 256, "BYTE []"},
    {"wOffsetToExtendedMaintenanceFlags", 264, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 266, 2, "WORD"},
    {"dwTotalStructureLength", 268, 4, "DWORD"},
    {"dwFixedStructureLength", 272, 4, "DWORD"},
    {"reserved", 276, 236, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(MaintenanceOperation, 512));

constexpr Member FailPhysicalDriveOperation[] = {
    {"wPhysicalDrive", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(FailPhysicalDriveOperation, 512));

constexpr Member ResetScsiDeviceOperation[] = {
    {"bSCSIBus", 0, 1, "BYTE"},
    {"bSCSIID", 1, 1, "BYTE"},
    {"reserved", 2, 510, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(ResetScsiDeviceOperation, 512));

} // namespace

const StructureLayout::Structure PhysicalDriveLayouts[] = {
    StructureLayout::structure("PHYSICAL_DRIVE_STATUS", 2560, PhysicalDriveStatus),
    StructureLayout::structure("TOTAL_BOARD_POWER", 4, TotalBoardPower),
    StructureLayout::structure("GET_POWER_MODE", 12, GetPowerMode),
    StructureLayout::structure("SET_POWER_MODE", 4, SetPowerMode),
    StructureLayout::structure("MAINTENANCE_OPERATION", 512, MaintenanceOperation),
    StructureLayout::structure("FAIL_PHYSICAL_DRIVE_OPERATION", 512, FailPhysicalDriveOperation),
    StructureLayout::structure("RESET_SCSI_DEVICE_OPERATION", 512, ResetScsiDeviceOperation),
};
const std::size_t PhysicalDriveLayoutsCount = sizeof PhysicalDriveLayouts / sizeof PhysicalDriveLayouts[0];

} // namespace StructureLayouts
