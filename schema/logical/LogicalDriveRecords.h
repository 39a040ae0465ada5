// The controller records that sizing, stamping and deletion of logical
// drives fill and read: the logical-drive configuration (1024 bytes), the
// controller parameters (512 bytes) and the legacy geometry table inside a
// configuration. All are little-endian byte records read and written by
// offset through the bounds-checked reader.
#pragma once

#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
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
constexpr std::size_t Signature = StructureLayouts::LogicalDriveConfigLayout::at("dwSignature"); // 32 bits
constexpr std::size_t DataDistributionMode = StructureLayouts::LogicalDriveConfigLayout::at("bDataDistributionMode"); // 8 bits
constexpr std::size_t AssignedDrives = StructureLayouts::LogicalDriveConfigLayout::at("wAssignedDrives"); // 16 bits
constexpr std::size_t FaultToleranceMode = StructureLayouts::LogicalDriveConfigLayout::at("wFaultToleranceMode"); // 16 bits, level in the low byte
constexpr std::size_t DrivesConsumedForFaultTolerance = StructureLayouts::LogicalDriveConfigLayout::at("wDrivesConsumedForFaultTolerance"); // 16 bits
constexpr std::size_t BigBlocksInLogicalDrive = StructureLayouts::LogicalDriveConfigLayout::at("qwBigBlocksInLogicalDrive"); // 64 bits
constexpr std::size_t MoreUnitFlags = StructureLayouts::LogicalDriveConfigLayout::at("bMoreUnitFlags"); // 8 bits
constexpr std::size_t ParityInitializationFlags = StructureLayouts::LogicalDriveConfigLayout::at("bFastParityInitialization"); // 8 bits
constexpr std::size_t NumberOfParityGroups = StructureLayouts::LogicalDriveConfigLayout::at("bNumberOfParityGroups"); // 8 bits
constexpr std::size_t ParamTable = StructureLayouts::LogicalDriveConfigLayout::at("logicalDriveParamTable"); // 16-byte geometry table
constexpr std::size_t Distribution = StructureLayouts::LogicalDriveConfigLayout::at("wDistribution"); // 16 bits: stripe depth in blocks
constexpr std::size_t DataOffset = StructureLayouts::LogicalDriveConfigLayout::at("dwDataOffset"); // 32 bits
constexpr std::size_t BlocksPerDrive = StructureLayouts::LogicalDriveConfigLayout::at("dwBlocksPerDrive"); // 32 bits
constexpr std::size_t ConfigModMajorVersion = StructureLayouts::LogicalDriveConfigLayout::at("bConfigModMajorVer");
constexpr std::size_t GuiMajorVersion = StructureLayouts::LogicalDriveConfigLayout::at("bGUIMajorVer");
constexpr std::size_t GuiMinorVersion = StructureLayouts::LogicalDriveConfigLayout::at("bGUIMinorVer");
constexpr std::size_t GuiOptions = StructureLayouts::LogicalDriveConfigLayout::at("bGUIOptions");
constexpr std::size_t LogicalDriveProperty = StructureLayouts::LogicalDriveConfigLayout::at("bLogicalDriveProperty");
constexpr std::size_t LogicalDriveAlignment = StructureLayouts::LogicalDriveConfigLayout::at("bLogicalDriveAlignment");
constexpr std::size_t BigDriveAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("pbBigDriveAssignmentMap"); // 16 bytes
constexpr std::size_t BigSpareAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("pbBigSpareAssignmentMap"); // 16 bytes
constexpr std::size_t ExtendedOffsetToData = StructureLayouts::LogicalDriveConfigLayout::at("qwExtendedOffsetToData"); // 64 bits
constexpr std::size_t ExtendedBlocksPerDrive = StructureLayouts::LogicalDriveConfigLayout::at("qwExtendedBlocksPerDrive"); // 64 bits
constexpr std::size_t OffsetToExtendedDriveAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("wOffsetToExtendedDriveAssignmentMap"); // 16 bits
constexpr std::size_t OffsetToExtendedSpareAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("wOffsetToExtendedSpareAssignmentMap"); // 16 bits
constexpr std::size_t LUCacheWritePolicy = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheWritePolicy"); // 8 bits
constexpr std::size_t BigMapBytes = StructureLayouts::LogicalDriveConfigLayout::field("pbBigDriveAssignmentMap").size;
// The remaining fields a new logical drive's record is built from.
constexpr std::size_t CPCPort = StructureLayouts::LogicalDriveConfigLayout::at("wCPCPort"); // 16 bits
constexpr std::size_t SurfaceAnalysisControl = StructureLayouts::LogicalDriveConfigLayout::at("bSurfaceAnalysisControl");
constexpr std::size_t PhysicalDrives = StructureLayouts::LogicalDriveConfigLayout::at("wPhysicalDrives"); // 16 bits
constexpr std::size_t BlockSize = StructureLayouts::LogicalDriveConfigLayout::at("wBlockSize"); // 16 bits
constexpr std::size_t DriveAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("dwDriveAssignmentMap"); // 32 bits, legacy data-drive map
constexpr std::size_t SpareAssignmentMap = StructureLayouts::LogicalDriveConfigLayout::at("dwSpareAssignmentMap"); // 32 bits, legacy spare-drive map
constexpr std::size_t ConfigurationFlags = StructureLayouts::LogicalDriveConfigLayout::at("bConfigurationFlags");
constexpr std::size_t OtherVolumeSignature = StructureLayouts::LogicalDriveConfigLayout::at("dwOtherVolumeSignature"); // 32 bits
constexpr std::size_t OS = StructureLayouts::LogicalDriveConfigLayout::at("wOS"); // 16 bits: translation signature
constexpr std::size_t ParityDistributionMode = StructureLayouts::LogicalDriveConfigLayout::at("bParityDistributionMode");
constexpr std::size_t ParityShiftFactor = StructureLayouts::LogicalDriveConfigLayout::at("bParityShiftFactor");
constexpr std::size_t BIOSDisableFlag = StructureLayouts::LogicalDriveConfigLayout::at("bBIOSDisableFlag"); // bit 1: hidden
constexpr std::size_t BlocksOnVolume = StructureLayouts::LogicalDriveConfigLayout::at("dwBlocksOnVolume"); // 32 bits
constexpr std::size_t ConfigModMinorVersion = StructureLayouts::LogicalDriveConfigLayout::at("bConfigModMinorVer");
constexpr std::size_t BackupTimestamp = StructureLayouts::LogicalDriveConfigLayout::at("dwBackupTimestamp"); // 32 bits
constexpr std::size_t DriveTypeMixFlag = StructureLayouts::LogicalDriveConfigLayout::at("bDriveTypeMixFlag");
constexpr std::size_t OffsetToExtendedPhysicalDriveOrderList = StructureLayouts::LogicalDriveConfigLayout::at("wOffsetToExtendedPhysicalDriveOrderList"); // 16 bits
constexpr std::size_t TotalStructureLength = StructureLayouts::LogicalDriveConfigLayout::at("dwTotalStructureLength"); // 32 bits
constexpr std::size_t MaximumPhysicalDevicesSupported = StructureLayouts::LogicalDriveConfigLayout::at("wMaximumPhysicalDevicesSupported"); // 16 bits
constexpr std::size_t MaximumPhysicalDrivesPerLogicalUnit = StructureLayouts::LogicalDriveConfigLayout::at("wMaximumPhysicalDrivesPerLogicalUnit"); // 16 bits
constexpr std::size_t FixedStructureLength = StructureLayouts::LogicalDriveConfigLayout::at("dwFixedStructureLength"); // 32 bits
constexpr std::size_t LUCacheBits = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheBits");
constexpr std::size_t LUCacheState = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheState");
constexpr std::size_t LUCacheNumberOfPrimaryUnits = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheNumberOfPrimaryUnits");
constexpr std::size_t LUCacheOtherUnitNumber = StructureLayouts::LogicalDriveConfigLayout::at("wLUCacheOtherUnitNumber"); // 16 bits
constexpr std::size_t LUCacheCachingAlgorithm = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheCachingAlgorithm");
constexpr std::size_t CacheLineSizeBlocks = StructureLayouts::LogicalDriveConfigLayout::at("dwCacheLineSizeBlocks"); // 32 bits
constexpr std::size_t LUMaxWriteCmds = StructureLayouts::LogicalDriveConfigLayout::at("bLUMaxWriteCmds");
constexpr std::size_t LUMaxReadCmds = StructureLayouts::LogicalDriveConfigLayout::at("bLUMaxReadCmds");
constexpr std::size_t LUCacheAlgorithmDetails = StructureLayouts::LogicalDriveConfigLayout::at("bLUCacheAlgorithmDetails"); // 12 bytes
constexpr std::size_t RecordBytes = StructureLayouts::LogicalDriveConfigLayout::RecordSize;
} // namespace LogicalDriveConfigField

// Byte offsets of the geometry table's fields, from its layout.
namespace DriveParamField {
constexpr std::size_t MaxCylinders = StructureLayouts::DriveParamTableLayout::at("wMaxCylinders"); // 16 bits
constexpr std::size_t MaxHeads = StructureLayouts::DriveParamTableLayout::at("bMaxHeads");
constexpr std::size_t PreCompCylinder = StructureLayouts::DriveParamTableLayout::at("wPreCompCylinder"); // 16 bits
constexpr std::size_t DriveControl = StructureLayouts::DriveParamTableLayout::at("bDriveControl");
constexpr std::size_t LandingZone = StructureLayouts::DriveParamTableLayout::at("wLandingZone"); // 16 bits
constexpr std::size_t SectorsPerTrack = StructureLayouts::DriveParamTableLayout::at("bSectorsPerTrack");
constexpr std::size_t Checksum = StructureLayouts::DriveParamTableLayout::at("bChecksum");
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
