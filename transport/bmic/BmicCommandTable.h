// The BMIC command table: for every trait in use its command code, the
// size of its payload record (the default payload and the default read
// size), the byte offset of the 32-bit total length in its answer, the
// command templates it is sent with, and its payload conversion.
#pragma once

#include "transport/bmic/BmicTraitIds.h"

#include <cstdint>

enum class BmicConversion : unsigned char {
    None,                 // the payload carries no multi-byte integer this layer converts
    Fields,               // the integer fields of the payload record
    PowerManagementSample // the versioned walk of the power-management sample
};

// The templates a trait is sent with (a bit each).
namespace Use {
constexpr unsigned ControllerRead = 0x01;
constexpr unsigned ControllerWrite = 0x02;
constexpr unsigned PhysicalDriveRead = 0x04;
constexpr unsigned PhysicalDriveWrite = 0x08;
constexpr unsigned LogicalDriveRead = 0x10;
constexpr unsigned LogicalDriveWrite = 0x20;
constexpr unsigned ControllerNoData = 0x40;
constexpr unsigned LogicalDriveNoData = 0x80;
} // namespace Use

constexpr uint32_t NoSizeField = 0xFFFFFFFF;

struct BmicTraitRecord {
    BmicTraitId id;
    const char* name;
    uint8_t code;
    uint32_t payloadSize;
    uint32_t sizeField; // NoSizeField when the answer has no total length
    unsigned uses;
    BmicConversion conversion;
};

inline constexpr BmicTraitRecord BmicCommandTable[] = {
    {BmicTraitId::IdentifyControllerTrait, "IdentifyControllerTrait", 0x11, 512, 196, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseMaintenanceTrait, "SenseMaintenanceTrait", 0x17, 512, 268, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseEncryptionBootPasswordStatusTrait, "SenseEncryptionBootPasswordStatusTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionBootStatusTrait, "SenseEncryptionBootStatusTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionGetKeyTrait, "SenseEncryptionGetKeyTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionGetServerNameTrait, "SenseEncryptionGetServerNameTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionIKEKStatusTrait, "SenseEncryptionIKEKStatusTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionKeyManagerStatusTrait, "SenseEncryptionKeyManagerStatusTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionLocalKEKCacheAttributesTrait, "SenseEncryptionLocalKEKCacheAttributesTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionPasswordStatusTrait, "SenseEncryptionPasswordStatusTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseEncryptionRoleAttributesTrait, "SenseEncryptionRoleAttributesTrait", 0x1E, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseDeferredUpdateStatusTrait, "SenseDeferredUpdateStatusTrait", 0x27, 156, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::DoznerLocalNVRAMTrait, "DoznerLocalNVRAMTrait", 0x43, 8192, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::DravikLocalNVRAMTrait, "DravikLocalNVRAMTrait", 0x43, 1024, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseExpansionAbilityTrait, "SenseExpansionAbilityTrait", 0x59, 512, 44, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseControllerParametersTrait, "SenseControllerParametersTrait", 0x64, 512, NoSizeField, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseBusParametersTrait, "SenseBusParametersTrait", 0x65, 1536, 412, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseSubsystemInformationTrait, "SenseSubsystemInformationTrait", 0x66, 2048, 704, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseSurfaceStatusTrait, "SenseSurfaceStatusTrait", 0x70, 8192, 1422, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseMNPStatusTrait, "SenseMNPStatusTrait", 0x72, 512, NoSizeField, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::DebugLogParametersTrait, "DebugLogParametersTrait", 0x77, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SamplePMSDataTrait, "SamplePMSDataTrait", 0xA8, 5464, 72, Use::ControllerRead, BmicConversion::PowerManagementSample},
    {BmicTraitId::SenseControllerCacheConfigStatusTrait, "SenseControllerCacheConfigStatusTrait", 0xC1, 512, 16, Use::ControllerRead, BmicConversion::Fields},
    {BmicTraitId::SenseSSDCacheLUNTrait, "SenseSSDCacheLUNTrait", 0xC1, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::NotifyOnEventTrait, "NotifyOnEventTrait", 0xD0, 512, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::SenseDriveEraseProgressTrait, "SenseDriveEraseProgressTrait", 0xE5, 512, 12, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::GetTotalBoardPowerTrait, "GetTotalBoardPowerTrait", 0xED, 4, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::GetPowerModeTrait, "GetPowerModeTrait", 0xEE, 12, NoSizeField, Use::ControllerRead, BmicConversion::None},
    {BmicTraitId::IdentifyPhysicalDriveTrait, "IdentifyPhysicalDriveTrait", 0x15, 2560, NoSizeField, Use::ControllerRead | Use::PhysicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::PassThroughSpecialInquiryTrait, "PassThroughSpecialInquiryTrait", 0x92, 802, NoSizeField, Use::ControllerRead | Use::PhysicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::SenseMNPStatisticsTrait, "SenseMNPStatisticsTrait", 0xA0, 512, NoSizeField, Use::ControllerRead | Use::PhysicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::GetSerialSCSIPhysicalDriveErrorLogTrait, "GetSerialSCSIPhysicalDriveErrorLogTrait", 0xA6, 1536, NoSizeField, Use::ControllerRead | Use::PhysicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::IdentifyLogicalDriveTrait, "IdentifyLogicalDriveTrait", 0x10, 512, NoSizeField, Use::LogicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::SenseLogicalDriveStatusTrait, "SenseLogicalDriveStatusTrait", 0x12, 1536, 1020, Use::LogicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::ReadLogicalDriveTrait, "ReadLogicalDriveTrait", 0x20, 512, NoSizeField, Use::LogicalDriveRead, BmicConversion::None},
    {BmicTraitId::SenseLogicalDriveConfigurationTrait, "SenseLogicalDriveConfigurationTrait", 0x50, 1024, 256, Use::LogicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::SenseOriginalLogicalDriveConfigurationTrait, "SenseOriginalLogicalDriveConfigurationTrait", 0x55, 1024, 256, Use::LogicalDriveRead, BmicConversion::Fields},
    {BmicTraitId::MirrorDrivePairInfoTrait, "MirrorDrivePairInfoTrait", 0x5D, 1024, 516, Use::LogicalDriveRead, BmicConversion::None},
    {BmicTraitId::SetEncryptionRecoveryParamsTrait, "SetEncryptionRecoveryParamsTrait", 0x1E, 512, NoSizeField, Use::ControllerRead | Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::NVRAMPassThroughTrait, "NVRAMPassThroughTrait", 0x46, 256, NoSizeField, Use::ControllerRead | Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::ManufacturingDataTrait, "ManufacturingDataTrait", 0x82, 51, NoSizeField, Use::ControllerRead | Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetMaintenanceTrait, "SetMaintenanceTrait", 0x16, 512, 268, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::SetEncryptionBootPasswordTrait, "SetEncryptionBootPasswordTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionDriveSpecificFeaturesTrait, "SetEncryptionDriveSpecificFeaturesTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionForeignLocalKeyTrait, "SetEncryptionForeignLocalKeyTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionIKEKTrait, "SetEncryptionIKEKTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionLocalKEKCacheTrait, "SetEncryptionLocalKEKCacheTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionLocalKEKTrait, "SetEncryptionLocalKEKTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionLockFirmwareTrait, "SetEncryptionLockFirmwareTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionModeTrait, "SetEncryptionModeTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionPasswordTrait, "SetEncryptionPasswordTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionRecoveryTrait, "SetEncryptionRecoveryTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionRekeyTrait, "SetEncryptionRekeyTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionRescanKeysTrait, "SetEncryptionRescanKeysTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionReturnToFactoryTrait, "SetEncryptionReturnToFactoryTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionRoleServicesResetTrait, "SetEncryptionRoleServicesResetTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionRoleServicesTrait, "SetEncryptionRoleServicesTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionServerNameTrait, "SetEncryptionServerNameTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::VerifyEncryptionPasswordTrait, "VerifyEncryptionPasswordTrait", 0x1E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetEncryptionUnlockVolumesTrait, "SetEncryptionUnlockVolumesTrait", 0x1E, 4096, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::WriteDeferredUpdateTrait, "WriteDeferredUpdateTrait", 0x36, 204, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::ReorderLogicalDriveTrait, "ReorderLogicalDriveTrait", 0x56, 512, 36, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetSurfaceAnalysisDelayTrait, "SetSurfaceAnalysisDelayTrait", 0x60, 512, NoSizeField, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::SetMNPDelayTrait, "SetMNPDelayTrait", 0x62, 512, NoSizeField, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::SetControllerParametersTrait, "SetControllerParametersTrait", 0x63, 512, NoSizeField, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::CLIPassThroughTrait, "CLIPassThroughTrait", 0x6A, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::FlashSprockBackplaneTrait, "FlashSprockBackplaneTrait", 0x6C, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::FlashDriveTovlerTrait, "FlashDriveTovlerTrait", 0x6C, 32768, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::FlashFBWCTrait, "FlashFBWCTrait", 0x6C, 49152, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::ClearControllerConfigTrait, "ClearControllerConfigTrait", 0x6E, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetControllerCacheConfigStatusTrait, "SetControllerCacheConfigStatusTrait", 0xC0, 512, 16, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::SetSSDCacheLUNTrait, "SetSSDCacheLUNTrait", 0xC0, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::FlushDisableCacheTrait, "FlushDisableCacheTrait", 0xC2, 512, NoSizeField, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::CollectBufferTrait, "CollectBufferTrait", 0xD2, 16384, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::EraseDriveTrait, "EraseDriveTrait", 0xE4, 512, 12, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetPowerModeTrait, "SetPowerModeTrait", 0xEE, 4, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::FailPhysicalDriveTrait, "FailPhysicalDriveTrait", 0xF1, 512, NoSizeField, Use::ControllerWrite, BmicConversion::Fields},
    {BmicTraitId::InjectFaultTrait, "InjectFaultTrait", 0xFA, 512, NoSizeField, Use::ControllerWrite, BmicConversion::None},
    {BmicTraitId::SetDeferredUpdateStatusTrait, "SetDeferredUpdateStatusTrait", 0x37, 4, NoSizeField, Use::ControllerWrite | Use::PhysicalDriveWrite, BmicConversion::None},
    {BmicTraitId::ResetMNPStatisticsTrait, "ResetMNPStatisticsTrait", 0xA0, 512, NoSizeField, Use::ControllerWrite | Use::PhysicalDriveWrite, BmicConversion::None},
    {BmicTraitId::SetMNPStatisticsTrait, "SetMNPStatisticsTrait", 0xF3, 512, NoSizeField, Use::ControllerWrite | Use::PhysicalDriveWrite, BmicConversion::Fields},
    {BmicTraitId::WriteLogicalDriveTrait, "WriteLogicalDriveTrait", 0x30, 512, NoSizeField, Use::LogicalDriveWrite, BmicConversion::None},
    {BmicTraitId::SetLogicalDriveConfigurationTrait, "SetLogicalDriveConfigurationTrait", 0x51, 1024, 256, Use::LogicalDriveWrite, BmicConversion::Fields},
    {BmicTraitId::ChangeLogicalDriveConfigurationTrait, "ChangeLogicalDriveConfigurationTrait", 0x54, 1024, 256, Use::LogicalDriveWrite, BmicConversion::Fields},
    {BmicTraitId::LabelLogicalDriveTrait, "LabelLogicalDriveTrait", 0x57, 512, NoSizeField, Use::LogicalDriveWrite, BmicConversion::None},
    {BmicTraitId::JoinSplitLogicalDriveTrait, "JoinSplitLogicalDriveTrait", 0x5E, 1024, 256, Use::LogicalDriveWrite, BmicConversion::Fields},
    {BmicTraitId::SoftResetControllerTrait, "SoftResetControllerTrait", 0x40, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::PauseBackgroundActivityTrait, "PauseBackgroundActivityTrait", 0x98, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::ResumeBackgroundActivityTrait, "ResumeBackgroundActivityTrait", 0x99, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::StartControllerPerformanceMonitoringTrait, "StartControllerPerformanceMonitoringTrait", 0xA7, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::StopControllerPerformanceMonitoringTrait, "StopControllerPerformanceMonitoringTrait", 0xA9, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::RecoverCacheModuleTrait, "RecoverCacheModuleTrait", 0xC3, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::CancelEventNotifyTrait, "CancelEventNotifyTrait", 0xD1, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::FreeCollectedBufferTrait, "FreeCollectedBufferTrait", 0xD3, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::FlashControllerFirmwareTrait, "FlashControllerFirmwareTrait", 0xF7, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::ToggleActiveRomTrait, "ToggleActiveRomTrait", 0xFC, 512, NoSizeField, Use::ControllerNoData, BmicConversion::None},
    {BmicTraitId::BypassVolumeStateTrait, "BypassVolumeStateTrait", 0x52, 512, NoSizeField, Use::LogicalDriveNoData, BmicConversion::None},
    {BmicTraitId::AcceptMediaExchangeTrait, "AcceptMediaExchangeTrait", 0xE0, 512, NoSizeField, Use::LogicalDriveNoData, BmicConversion::None},
};

constexpr std::size_t BmicCommandTableSize = sizeof BmicCommandTable / sizeof BmicCommandTable[0];

// The record of a trait.
constexpr const BmicTraitRecord& bmicTraitRecord(BmicTraitId id)
{
    return BmicCommandTable[static_cast<unsigned short>(id)];
}

namespace BmicCommandTableCheck {
constexpr bool rowsInIdOrder()
{
    for (std::size_t i = 0; i < BmicCommandTableSize; ++i) {
        if (static_cast<std::size_t>(BmicCommandTable[i].id) != i)
            return false;
    }
    return BmicCommandTableSize == static_cast<std::size_t>(BmicTraitId::Count);
}
static_assert(rowsInIdOrder(), "every trait has one row, in the order of its id");
} // namespace BmicCommandTableCheck
