// The names of every BMIC command trait in use, in the order of the command
// table; each becomes a BmicTraitId and a trait type (BmicTraits.h).
#pragma once

#define VELDRAN_BMIC_TRAIT_NAMES(X) \
    X(IdentifyControllerTrait) \
    X(SenseMaintenanceTrait) \
    X(SenseEncryptionBootPasswordStatusTrait) \
    X(SenseEncryptionBootStatusTrait) \
    X(SenseEncryptionGetKeyTrait) \
    X(SenseEncryptionGetServerNameTrait) \
    X(SenseEncryptionIKEKStatusTrait) \
    X(SenseEncryptionKeyManagerStatusTrait) \
    X(SenseEncryptionLocalKEKCacheAttributesTrait) \
    X(SenseEncryptionPasswordStatusTrait) \
    X(SenseEncryptionRoleAttributesTrait) \
    X(SenseDeferredUpdateStatusTrait) \
    X(DoznerLocalNVRAMTrait) \
    X(DravikLocalNVRAMTrait) \
    X(SenseExpansionAbilityTrait) \
    X(SenseControllerParametersTrait) \
    X(SenseBusParametersTrait) \
    X(SenseSubsystemInformationTrait) \
    X(SenseSurfaceStatusTrait) \
    X(SenseMNPStatusTrait) \
    X(DebugLogParametersTrait) \
    X(SamplePMSDataTrait) \
    X(SenseControllerCacheConfigStatusTrait) \
    X(SenseSSDCacheLUNTrait) \
    X(NotifyOnEventTrait) \
    X(SenseDriveEraseProgressTrait) \
    X(GetTotalBoardPowerTrait) \
    X(GetPowerModeTrait) \
    X(IdentifyPhysicalDriveTrait) \
    X(PassThroughSpecialInquiryTrait) \
    X(SenseMNPStatisticsTrait) \
    X(GetSerialSCSIPhysicalDriveErrorLogTrait) \
    X(IdentifyLogicalDriveTrait) \
    X(SenseLogicalDriveStatusTrait) \
    X(ReadLogicalDriveTrait) \
    X(SenseLogicalDriveConfigurationTrait) \
    X(SenseOriginalLogicalDriveConfigurationTrait) \
    X(MirrorDrivePairInfoTrait) \
    X(SetEncryptionRecoveryParamsTrait) \
    X(NVRAMPassThroughTrait) \
    X(ManufacturingDataTrait) \
    X(SetMaintenanceTrait) \
    X(SetEncryptionBootPasswordTrait) \
    X(SetEncryptionDriveSpecificFeaturesTrait) \
    X(SetEncryptionForeignLocalKeyTrait) \
    X(SetEncryptionIKEKTrait) \
    X(SetEncryptionLocalKEKCacheTrait) \
    X(SetEncryptionLocalKEKTrait) \
    X(SetEncryptionLockFirmwareTrait) \
    X(SetEncryptionModeTrait) \
    X(SetEncryptionPasswordTrait) \
    X(SetEncryptionRecoveryTrait) \
    X(SetEncryptionRekeyTrait) \
    X(SetEncryptionRescanKeysTrait) \
    X(SetEncryptionReturnToFactoryTrait) \
    X(SetEncryptionRoleServicesResetTrait) \
    X(SetEncryptionRoleServicesTrait) \
    X(SetEncryptionServerNameTrait) \
    X(VerifyEncryptionPasswordTrait) \
    X(SetEncryptionUnlockVolumesTrait) \
    X(WriteDeferredUpdateTrait) \
    X(ReorderLogicalDriveTrait) \
    X(SetSurfaceAnalysisDelayTrait) \
    X(SetMNPDelayTrait) \
    X(SetControllerParametersTrait) \
    X(CLIPassThroughTrait) \
    X(FlashSprockBackplaneTrait) \
    X(FlashDriveTovlerTrait) \
    X(FlashFBWCTrait) \
    X(ClearControllerConfigTrait) \
    X(SetControllerCacheConfigStatusTrait) \
    X(SetSSDCacheLUNTrait) \
    X(FlushDisableCacheTrait) \
    X(CollectBufferTrait) \
    X(EraseDriveTrait) \
    X(SetPowerModeTrait) \
    X(FailPhysicalDriveTrait) \
    X(InjectFaultTrait) \
    X(SetDeferredUpdateStatusTrait) \
    X(ResetMNPStatisticsTrait) \
    X(SetMNPStatisticsTrait) \
    X(WriteLogicalDriveTrait) \
    X(SetLogicalDriveConfigurationTrait) \
    X(ChangeLogicalDriveConfigurationTrait) \
    X(LabelLogicalDriveTrait) \
    X(JoinSplitLogicalDriveTrait) \
    X(SoftResetControllerTrait) \
    X(PauseBackgroundActivityTrait) \
    X(ResumeBackgroundActivityTrait) \
    X(StartControllerPerformanceMonitoringTrait) \
    X(StopControllerPerformanceMonitoringTrait) \
    X(RecoverCacheModuleTrait) \
    X(CancelEventNotifyTrait) \
    X(FreeCollectedBufferTrait) \
    X(FlashControllerFirmwareTrait) \
    X(ToggleActiveRomTrait) \
    X(BypassVolumeStateTrait) \
    X(AcceptMediaExchangeTrait)

enum class BmicTraitId : unsigned short {
#define VELDRAN_BMIC_TRAIT_ID(name) name,
    VELDRAN_BMIC_TRAIT_NAMES(VELDRAN_BMIC_TRAIT_ID)
#undef VELDRAN_BMIC_TRAIT_ID
    Count
};
