// The identify-physical-drive answer (_PHYSICAL_DRIVE_STATUS, 2560 bytes,
// little-endian), member by member: one table of names, offsets, sizes and
// types, registered whole for decoding by name, from which the drive and
// device reads take their offsets by name. Read through the bounds-checked
// reader: a controller may answer with fewer bytes, and members past the
// answer read as zero.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace PhysicalDriveStatusLayout {

inline constexpr StructureLayout::Member Members[] = {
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

inline constexpr std::size_t RecordSize = 2560;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 2560 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t LogicalBlockSize = at("wLogicalBlockSize");
inline constexpr std::size_t TotalBlocks = at("dwTotalBlocks");
inline constexpr std::size_t ReservedBlocks = at("dwReservedBlocks");
inline constexpr std::size_t DriveModel = at("sDriveModel");
inline constexpr std::size_t DriveModelLength = field("sDriveModel").size;
inline constexpr std::size_t DriveSerialNumber = at("sDriveSerialNumber");
inline constexpr std::size_t DriveSerialNumberLength = field("sDriveSerialNumber").size;
inline constexpr std::size_t DriveFirmwareRevision = at("sDriveFirmwareRevision");
inline constexpr std::size_t FirmwareRevisionLength = field("sDriveFirmwareRevision").size;
// A device other than a disk (enclosure processor, expander, external
// controller) answers with its inquiry vendor (8 characters) and product
// (16 characters) in the model text.
inline constexpr std::size_t VendorId = DriveModel;
inline constexpr std::size_t ProductId = DriveModel + 8;
inline constexpr std::size_t DriveStamped = at("bBaldrenDriveStamped");
inline constexpr std::size_t LastFailureReason = at("bLastFailureReason");
inline constexpr std::size_t DeviceFlags = at("bDeviceFlags");
inline constexpr std::size_t MoreDeviceFlags = at("bMoreDeviceFlags");
inline constexpr std::size_t EvenMoreDeviceFlags = at("bEvenMoreDeviceFlags");
inline constexpr std::size_t PhysicalPort = at("sPhysicalPort");
inline constexpr std::size_t PhysicalBox = at("bPhysicalBox");
inline constexpr std::size_t PhysicalBay = at("bPhysicalBay");
inline constexpr std::size_t Rpm = at("dwRPM");
inline constexpr std::size_t DeviceType = at("bDeviceType");
inline constexpr std::size_t BigTotalBlockCount = at("qwBIGTotalBlockCount");
inline constexpr std::size_t RisStartingLba = at("qwRISStartingLBA");
inline constexpr std::size_t RisSize = at("dwRISSize"); // 512-byte blocks
inline constexpr std::size_t Wwid = at("bWWID");
inline constexpr std::size_t WwidPublishedBytes = 8;
inline constexpr std::size_t PhyCount = at("wPHYCount");
// The per-PHY arrays, indexed by PHY: a byte each, or a word for the
// attached device index.
inline constexpr std::size_t PhyConnectedDeviceType = at("bPHYConnectedDeviceType");
inline constexpr std::size_t PhyToAttachedDeviceIndex = at("wPHYToAttachedDeviceIndex");
inline constexpr std::size_t NegotiatedLinkRate = at("bNegotiatedLinkRate");
inline constexpr std::size_t MaxLinkRate = at("bMaxLinkRate");
inline constexpr std::size_t PhyArrayElements = field("bPHYConnectedDeviceType").size;
inline constexpr std::size_t BoxIndex = at("bBoxIndex");
inline constexpr std::size_t VornSupport = at("bVORNSupport");
inline constexpr std::size_t ExtraDeviceFlags = at("wExtraDeviceFlags");
inline constexpr std::size_t RedundantPathPresentMap = at("bRedundantPathPresentMap");
inline constexpr std::size_t RedundantPathFailureMap = at("bRedundantPathFailureMap");
inline constexpr std::size_t ActivePathNumber = at("bActivePathNumber");
// The paths' ports (2 characters each) and boxes (a byte each), path 1 first.
inline constexpr std::size_t MultiPathPort1 = at("sMultiPathPort1");
inline constexpr std::size_t MultiPathBox1 = at("bMultiPathBox1");
inline constexpr std::size_t MultiPaths = 8;
inline constexpr std::size_t MinimumGoodFirmwareRevision = at("sMinimumGoodFirmwareRevision");
inline constexpr std::size_t CurrentTemperature = at("bCurrentTemperature");
inline constexpr std::size_t TemperatureThreshold = at("bTemperatureThreshold");
inline constexpr std::size_t MaximumTemperature = at("bMaximumTemperature");
inline constexpr std::size_t LogicalBlocksPerPhysicalBlock = at("bLogicalBlocksPerPhysicalBlock");
inline constexpr std::size_t PowerOnHours = at("wPowerOnHours");
inline constexpr std::size_t PercentEnduranceUsed = at("wPercentEnduranceUsed");
inline constexpr std::size_t DriveAuthentication = at("bDriveAuthentication");
inline constexpr std::size_t CarrierAuthentication = at("bTovlerAuthentication");
inline constexpr std::size_t CarrierApplicationVersion = at("bTovlerApplicationVersion");
inline constexpr std::size_t CarrierBootloaderVersion = at("bTovlerBootloaderVersion");
inline constexpr std::size_t SanitizeEraseSupport = at("bSanitizeEraseSupport");
inline constexpr std::size_t EncryptionFlags = at("bEncryptionFlags");
inline constexpr std::size_t EncryptionKeyName = at("sEncryptionKeyName");
inline constexpr std::size_t EncryptionKeyNameLength = field("sEncryptionKeyName").size;
inline constexpr std::size_t MiscDriveFlags = at("dwMiscDriveFlags");
inline constexpr std::size_t DriveEncryptionFlags = at("wDriveEncryptionFlags");
inline constexpr std::size_t MaxOverwriteTime = at("wMaxOverwriteTime");
inline constexpr std::size_t MaxBlockEraseTime = at("wMaxBlockEraseTime");
inline constexpr std::size_t MaxCryptoEraseTime = at("wMaxCryptoEraseTime");
// The connector mode, then the connection numbers the drive is attached
// through, a byte each.
inline constexpr std::size_t ConnectorMode = at("bConnectorMode");
inline constexpr std::size_t ConnectorInfo = at("bConnectorInfo");
inline constexpr std::size_t Connectors = field("bConnectorInfo").size;
inline constexpr std::size_t LongConnectorName = at("bLongConnectorName");
inline constexpr std::size_t LongConnectorNameLength = field("bLongConnectorName").size;
inline constexpr std::size_t DeviceUniqueId = at("bDeviceUniqueID");
inline constexpr std::size_t DeviceUniqueIdLength = field("bDeviceUniqueID").size;

static_assert(MultiPathPort1 + 2 * MultiPaths == MultiPathBox1, "eight ports of two characters");
static_assert(at("bMultiPathBox8") == MultiPathBox1 + MultiPaths - 1, "eight boxes of a byte");

static_assert(LogicalBlockSize == 2 && DriveSerialNumber == 52);
} // namespace PhysicalDriveStatusLayout

} // namespace StructureLayouts
