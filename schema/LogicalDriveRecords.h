// The controller records that sizing, stamping and deletion of logical
// drives fill and read: the logical-drive configuration (1024 bytes), the
// controller parameters (512 bytes) and the legacy geometry table inside a
// configuration. All are little-endian byte records read and written by
// offset through the bounds-checked reader.
#pragma once

#include "transport/BmicTraits.h"

#include <cstddef>

// Sense and set logical-drive configuration.
using _LOGICAL_DRIVE_CONFIG = SenseLogicalDriveConfigurationTrait::Payload;
// Sense and set controller parameters.
using _CONTROLLER_PARAMETERS = SenseControllerParametersTrait::Payload;

// The translated fixed-disk parameter table of the PC/AT firmware
// interface, as it lies in a configuration record.
struct _DRIVE_PARAM_TABLE {
    unsigned char bytes[16];
};

namespace Schema {

// Byte offsets of the fields of a logical-drive configuration.
namespace LogicalDriveConfigField {
constexpr std::size_t Signature = 0;                 // 32 bits
constexpr std::size_t DataDistributionMode = 6;      // 8 bits
constexpr std::size_t AssignedDrives = 10;           // 16 bits
constexpr std::size_t FaultToleranceMode = 12;       // 16 bits, level in the low byte
constexpr std::size_t DrivesConsumedForFaultTolerance = 14; // 16 bits
constexpr std::size_t BigBlocksInLogicalDrive = 16;  // 64 bits
constexpr std::size_t MoreUnitFlags = 26;            // 8 bits
constexpr std::size_t ParityInitializationFlags = 28; // 8 bits
constexpr std::size_t NumberOfParityGroups = 29;     // 8 bits
constexpr std::size_t ParamTable = 30;               // 16-byte geometry table
constexpr std::size_t Distribution = 50;             // 16 bits: stripe depth in blocks
constexpr std::size_t DataOffset = 66;               // 32 bits
constexpr std::size_t BlocksPerDrive = 78;           // 32 bits
constexpr std::size_t ConfigModMajorVersion = 82;
constexpr std::size_t GuiMajorVersion = 84;
constexpr std::size_t GuiMinorVersion = 85;
constexpr std::size_t GuiOptions = 86;
constexpr std::size_t LogicalDriveProperty = 87;
constexpr std::size_t LogicalDriveAlignment = 88;
constexpr std::size_t BigDriveAssignmentMap = 98;    // 16 bytes
constexpr std::size_t BigSpareAssignmentMap = 114;   // 16 bytes
constexpr std::size_t ExtendedOffsetToData = 234;    // 64 bits
constexpr std::size_t ExtendedBlocksPerDrive = 242;  // 64 bits
constexpr std::size_t OffsetToExtendedDriveAssignmentMap = 250; // 16 bits
constexpr std::size_t OffsetToExtendedSpareAssignmentMap = 252; // 16 bits
constexpr std::size_t LUCacheWritePolicy = 274;      // 8 bits
constexpr std::size_t BigMapBytes = 16;
// The remaining fields a new logical drive's record is built from.
constexpr std::size_t CPCPort = 4;                   // 16 bits
constexpr std::size_t SurfaceAnalysisControl = 7;
constexpr std::size_t PhysicalDrives = 8;            // 16 bits
constexpr std::size_t BlockSize = 24;                // 16 bits
constexpr std::size_t DriveAssignmentMap = 46;       // 32 bits, legacy data-drive map
constexpr std::size_t SpareAssignmentMap = 52;       // 32 bits, legacy spare-drive map
constexpr std::size_t OtherVolumeSignature = 58;     // 32 bits
constexpr std::size_t OS = 62;                       // 16 bits: translation signature
constexpr std::size_t ParityDistributionMode = 71;
constexpr std::size_t ParityShiftFactor = 72;
constexpr std::size_t BIOSDisableFlag = 73;          // bit 1: hidden
constexpr std::size_t BlocksOnVolume = 74;           // 32 bits
constexpr std::size_t ConfigModMinorVersion = 83;
constexpr std::size_t BackupTimestamp = 89;          // 32 bits
constexpr std::size_t DriveTypeMixFlag = 131;
constexpr std::size_t OffsetToExtendedPhysicalDriveOrderList = 254; // 16 bits
constexpr std::size_t TotalStructureLength = 256;    // 32 bits
constexpr std::size_t MaximumPhysicalDevicesSupported = 260; // 16 bits
constexpr std::size_t MaximumPhysicalDrivesPerLogicalUnit = 262; // 16 bits
constexpr std::size_t FixedStructureLength = 264;    // 32 bits
constexpr std::size_t LUCacheBits = 268;
constexpr std::size_t LUCacheState = 269;
constexpr std::size_t LUCacheNumberOfPrimaryUnits = 270;
constexpr std::size_t LUCacheOtherUnitNumber = 271;  // 16 bits
constexpr std::size_t LUCacheCachingAlgorithm = 273;
constexpr std::size_t CacheLineSizeBlocks = 275;     // 32 bits
constexpr std::size_t LUMaxWriteCmds = 279;
constexpr std::size_t LUMaxReadCmds = 280;
constexpr std::size_t LUCacheAlgorithmDetails = 288; // 12 bytes
constexpr std::size_t RecordBytes = 1024;
} // namespace LogicalDriveConfigField

// Byte offsets of the geometry table's fields.
namespace DriveParamField {
constexpr std::size_t MaxCylinders = 0;       // 16 bits
constexpr std::size_t MaxHeads = 2;
constexpr std::size_t PreCompCylinder = 5;    // 16 bits
constexpr std::size_t DriveControl = 8;
constexpr std::size_t LandingZone = 12;       // 16 bits
constexpr std::size_t SectorsPerTrack = 14;
constexpr std::size_t Checksum = 15;
} // namespace DriveParamField

// Byte offsets of the boot entries of the controller parameters.
namespace ControllerParametersField {
constexpr std::size_t PrimaryBootLUN = 156;   // 16 bytes
constexpr std::size_t SecondaryBootLUN = 172; // 16 bytes
constexpr std::size_t BootLUNBytes = 16;
} // namespace ControllerParametersField

} // namespace Schema
