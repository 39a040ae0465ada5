// The controller records that sizing, stamping and deletion of logical
// drives fill and read: the logical-drive configuration (1024 bytes), the
// controller parameters (512 bytes) and the legacy geometry table inside a
// configuration. All are little-endian byte records read and written by
// offset through the bounds-checked reader.
#pragma once

#include "transport/records/ControllerParametersLayout.h"
#include "transport/records/LogicalDriveConfigLayout.h"
#include "transport/bmic/BmicTraits.h"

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

// Byte offsets of the fields of a logical-drive configuration, from its
// layout.
namespace LogicalDriveConfigField {
constexpr std::size_t Signature = LogicalDriveConfigLayout::at("dwSignature"); // 32 bits
constexpr std::size_t DataDistributionMode = LogicalDriveConfigLayout::at("bDataDistributionMode"); // 8 bits
constexpr std::size_t AssignedDrives = LogicalDriveConfigLayout::at("wAssignedDrives"); // 16 bits
constexpr std::size_t FaultToleranceMode = LogicalDriveConfigLayout::at("wFaultToleranceMode"); // 16 bits, level in the low byte
constexpr std::size_t DrivesConsumedForFaultTolerance = LogicalDriveConfigLayout::at("wDrivesConsumedForFaultTolerance"); // 16 bits
constexpr std::size_t BigBlocksInLogicalDrive = LogicalDriveConfigLayout::at("qwBigBlocksInLogicalDrive"); // 64 bits
constexpr std::size_t MoreUnitFlags = LogicalDriveConfigLayout::at("bMoreUnitFlags"); // 8 bits
constexpr std::size_t ParityInitializationFlags = LogicalDriveConfigLayout::at("bFastParityInitialization"); // 8 bits
constexpr std::size_t NumberOfParityGroups = LogicalDriveConfigLayout::at("bNumberOfParityGroups"); // 8 bits
constexpr std::size_t ParamTable = LogicalDriveConfigLayout::at("logicalDriveParamTable"); // 16-byte geometry table
constexpr std::size_t Distribution = LogicalDriveConfigLayout::at("wDistribution"); // 16 bits: stripe depth in blocks
constexpr std::size_t DataOffset = LogicalDriveConfigLayout::at("dwDataOffset"); // 32 bits
constexpr std::size_t BlocksPerDrive = LogicalDriveConfigLayout::at("dwBlocksPerDrive"); // 32 bits
constexpr std::size_t ConfigModMajorVersion = LogicalDriveConfigLayout::at("bConfigModMajorVer");
constexpr std::size_t GuiMajorVersion = LogicalDriveConfigLayout::at("bGUIMajorVer");
constexpr std::size_t GuiMinorVersion = LogicalDriveConfigLayout::at("bGUIMinorVer");
constexpr std::size_t GuiOptions = LogicalDriveConfigLayout::at("bGUIOptions");
constexpr std::size_t LogicalDriveProperty = LogicalDriveConfigLayout::at("bLogicalDriveProperty");
constexpr std::size_t LogicalDriveAlignment = LogicalDriveConfigLayout::at("bLogicalDriveAlignment");
constexpr std::size_t BigDriveAssignmentMap = LogicalDriveConfigLayout::at("pbBigDriveAssignmentMap"); // 16 bytes
constexpr std::size_t BigSpareAssignmentMap = LogicalDriveConfigLayout::at("pbBigSpareAssignmentMap"); // 16 bytes
constexpr std::size_t ExtendedOffsetToData = LogicalDriveConfigLayout::at("qwExtendedOffsetToData"); // 64 bits
constexpr std::size_t ExtendedBlocksPerDrive = LogicalDriveConfigLayout::at("qwExtendedBlocksPerDrive"); // 64 bits
constexpr std::size_t OffsetToExtendedDriveAssignmentMap = LogicalDriveConfigLayout::at("wOffsetToExtendedDriveAssignmentMap"); // 16 bits
constexpr std::size_t OffsetToExtendedSpareAssignmentMap = LogicalDriveConfigLayout::at("wOffsetToExtendedSpareAssignmentMap"); // 16 bits
constexpr std::size_t LUCacheWritePolicy = LogicalDriveConfigLayout::at("bLUCacheWritePolicy"); // 8 bits
constexpr std::size_t BigMapBytes = LogicalDriveConfigLayout::field("pbBigDriveAssignmentMap").size;
// The remaining fields a new logical drive's record is built from.
constexpr std::size_t CPCPort = LogicalDriveConfigLayout::at("wCPCPort"); // 16 bits
constexpr std::size_t SurfaceAnalysisControl = LogicalDriveConfigLayout::at("bSurfaceAnalysisControl");
constexpr std::size_t PhysicalDrives = LogicalDriveConfigLayout::at("wPhysicalDrives"); // 16 bits
constexpr std::size_t BlockSize = LogicalDriveConfigLayout::at("wBlockSize"); // 16 bits
constexpr std::size_t DriveAssignmentMap = LogicalDriveConfigLayout::at("dwDriveAssignmentMap"); // 32 bits, legacy data-drive map
constexpr std::size_t SpareAssignmentMap = LogicalDriveConfigLayout::at("dwSpareAssignmentMap"); // 32 bits, legacy spare-drive map
constexpr std::size_t ConfigurationFlags = LogicalDriveConfigLayout::at("bConfigurationFlags");
constexpr std::size_t OtherVolumeSignature = LogicalDriveConfigLayout::at("dwOtherVolumeSignature"); // 32 bits
constexpr std::size_t OS = LogicalDriveConfigLayout::at("wOS"); // 16 bits: translation signature
constexpr std::size_t ParityDistributionMode = LogicalDriveConfigLayout::at("bParityDistributionMode");
constexpr std::size_t ParityShiftFactor = LogicalDriveConfigLayout::at("bParityShiftFactor");
constexpr std::size_t BIOSDisableFlag = LogicalDriveConfigLayout::at("bBIOSDisableFlag"); // bit 1: hidden
constexpr std::size_t BlocksOnVolume = LogicalDriveConfigLayout::at("dwBlocksOnVolume"); // 32 bits
constexpr std::size_t ConfigModMinorVersion = LogicalDriveConfigLayout::at("bConfigModMinorVer");
constexpr std::size_t BackupTimestamp = LogicalDriveConfigLayout::at("dwBackupTimestamp"); // 32 bits
constexpr std::size_t DriveTypeMixFlag = LogicalDriveConfigLayout::at("bDriveTypeMixFlag");
constexpr std::size_t OffsetToExtendedPhysicalDriveOrderList = LogicalDriveConfigLayout::at("wOffsetToExtendedPhysicalDriveOrderList"); // 16 bits
constexpr std::size_t TotalStructureLength = LogicalDriveConfigLayout::at("dwTotalStructureLength"); // 32 bits
constexpr std::size_t MaximumPhysicalDevicesSupported = LogicalDriveConfigLayout::at("wMaximumPhysicalDevicesSupported"); // 16 bits
constexpr std::size_t MaximumPhysicalDrivesPerLogicalUnit = LogicalDriveConfigLayout::at("wMaximumPhysicalDrivesPerLogicalUnit"); // 16 bits
constexpr std::size_t FixedStructureLength = LogicalDriveConfigLayout::at("dwFixedStructureLength"); // 32 bits
constexpr std::size_t LUCacheBits = LogicalDriveConfigLayout::at("bLUCacheBits");
constexpr std::size_t LUCacheState = LogicalDriveConfigLayout::at("bLUCacheState");
constexpr std::size_t LUCacheNumberOfPrimaryUnits = LogicalDriveConfigLayout::at("bLUCacheNumberOfPrimaryUnits");
constexpr std::size_t LUCacheOtherUnitNumber = LogicalDriveConfigLayout::at("wLUCacheOtherUnitNumber"); // 16 bits
constexpr std::size_t LUCacheCachingAlgorithm = LogicalDriveConfigLayout::at("bLUCacheCachingAlgorithm");
constexpr std::size_t CacheLineSizeBlocks = LogicalDriveConfigLayout::at("dwCacheLineSizeBlocks"); // 32 bits
constexpr std::size_t LUMaxWriteCmds = LogicalDriveConfigLayout::at("bLUMaxWriteCmds");
constexpr std::size_t LUMaxReadCmds = LogicalDriveConfigLayout::at("bLUMaxReadCmds");
constexpr std::size_t LUCacheAlgorithmDetails = LogicalDriveConfigLayout::at("bLUCacheAlgorithmDetails"); // 12 bytes
constexpr std::size_t RecordBytes = LogicalDriveConfigLayout::RecordSize;
} // namespace LogicalDriveConfigField

// Byte offsets of the geometry table's fields, from its layout.
namespace DriveParamField {
constexpr std::size_t MaxCylinders = DriveParamTableLayout::at("wMaxCylinders"); // 16 bits
constexpr std::size_t MaxHeads = DriveParamTableLayout::at("bMaxHeads");
constexpr std::size_t PreCompCylinder = DriveParamTableLayout::at("wPreCompCylinder"); // 16 bits
constexpr std::size_t DriveControl = DriveParamTableLayout::at("bDriveControl");
constexpr std::size_t LandingZone = DriveParamTableLayout::at("wLandingZone"); // 16 bits
constexpr std::size_t SectorsPerTrack = DriveParamTableLayout::at("bSectorsPerTrack");
constexpr std::size_t Checksum = DriveParamTableLayout::at("bChecksum");
} // namespace DriveParamField

// Byte offsets of the controller parameters' members that configuration
// writes change: the boot entries and two flag bytes.
namespace ControllerParametersField {
constexpr std::size_t PrimaryBootLUN = StructureLayouts::ControllerParametersLayout::field("sPrimaryBootLUN").offset;
constexpr std::size_t SecondaryBootLUN = StructureLayouts::ControllerParametersLayout::field("sSecondaryBootLUN").offset;
constexpr std::size_t BootLUNBytes = StructureLayouts::ControllerParametersLayout::field("sPrimaryBootLUN").size;
constexpr std::size_t NVRAMFlags = StructureLayouts::ControllerParametersLayout::field("bNVRAMFlags").offset;
constexpr std::size_t DriveConfigurationFlags = StructureLayouts::ControllerParametersLayout::field("bDriveConfigurationFlags").offset;
} // namespace ControllerParametersField

} // namespace Schema
