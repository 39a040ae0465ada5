// Byte offsets of the members of the identify-physical-drive answer
// (_PHYSICAL_DRIVE_STATUS, 2560 bytes, little-endian) that the drive reads
// decode, read through the bounds-checked reader. A controller may answer
// with fewer bytes; members past the answer read as zero.
#pragma once

#include <cstddef>

namespace Schema {

namespace PhysicalDriveStatusField {
constexpr std::size_t LogicalBlockSize = 2;            // 16 bits
constexpr std::size_t TotalBlocks = 4;                 // 32 bits
constexpr std::size_t ReservedBlocks = 8;              // 32 bits
constexpr std::size_t DriveModel = 12;                 // 40 characters
constexpr std::size_t DriveModelLength = 40;
constexpr std::size_t DriveSerialNumber = 52;          // 40 characters
constexpr std::size_t DriveSerialNumberLength = 40;
constexpr std::size_t DriveFirmwareRevision = 92;      // 8 characters
constexpr std::size_t FirmwareRevisionLength = 8;
constexpr std::size_t DriveStamped = 101;
constexpr std::size_t LastFailureReason = 102;
constexpr std::size_t DeviceFlags = 103;
constexpr std::size_t MoreDeviceFlags = 104;
constexpr std::size_t EvenMoreDeviceFlags = 107;
constexpr std::size_t PhysicalPort = 112;              // 2 characters
constexpr std::size_t PhysicalBox = 114;
constexpr std::size_t PhysicalBay = 115;
constexpr std::size_t Rpm = 116;                       // 32 bits
constexpr std::size_t DeviceType = 120;
constexpr std::size_t BigTotalBlockCount = 122;        // 64 bits
constexpr std::size_t RisStartingLba = 130;            // 64 bits
constexpr std::size_t RisSize = 138;                   // 32 bits, 512-byte blocks
constexpr std::size_t Wwid = 142;                      // 20 bytes
constexpr std::size_t WwidPublishedBytes = 8;
constexpr std::size_t PhyCount = 194;                  // 16 bits
constexpr std::size_t BoxIndex = 1220;
constexpr std::size_t VornSupport = 1221;
constexpr std::size_t ExtraDeviceFlags = 1222;         // 16 bits
constexpr std::size_t RedundantPathPresentMap = 1736;
constexpr std::size_t RedundantPathFailureMap = 1737;
constexpr std::size_t ActivePathNumber = 1738;
constexpr std::size_t MultiPathPort1 = 1739;           // 8 ports of 2 characters
constexpr std::size_t MultiPathBox1 = 1755;            // 8 boxes
constexpr std::size_t MultiPaths = 8;
constexpr std::size_t MinimumGoodFirmwareRevision = 1764; // 8 characters
constexpr std::size_t CurrentTemperature = 1792;
constexpr std::size_t TemperatureThreshold = 1793;
constexpr std::size_t MaximumTemperature = 1794;
constexpr std::size_t LogicalBlocksPerPhysicalBlock = 1795;
constexpr std::size_t SanitizeEraseSupport = 1866;
constexpr std::size_t MaxOverwriteTime = 1940;         // 16 bits
constexpr std::size_t MaxBlockEraseTime = 1942;        // 16 bits
constexpr std::size_t MaxCryptoEraseTime = 1944;       // 16 bits
constexpr std::size_t LongConnectorName = 1951;        // 64 characters
constexpr std::size_t LongConnectorNameLength = 64;
} // namespace PhysicalDriveStatusField

} // namespace Schema
