// The fields of the firmware API's general-information record under the
// names the controller object uses for them. The record's own member names
// follow how the firmware API fills them; several of its late members carry
// values the controller object knows by their role (the capacitor backup
// unit, the BIOS settings, the extended limits, fairness and verify-write),
// and this view is the one place that says which member holds which.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstdint>
#include <cstring>

class QorGeneralInfoFields {
public:
    explicit QorGeneralInfoFields(const FSA_GENERAL_INFO2& info) : i(info) {}

    const FSA_REVISION& ApiRevision() const { return i.apiRevision; }
    const FSA_REVISION& DriverRevision() const { return i.miniportDriverVersion; }
    const FSA_REVISION& FirmwareRevision() const { return i.firmwareRevision; }
    const FSA_REVISION& HardwareRevision() const { return i.hardwareRevision; }
    uint32_t GeneralInfoVersion() const { return i.supplementVersion; }
    uint32_t ProcessorClockSpeedInMhz() const { return i.fsaProcessorClockSpeedInMhz; }
    uint32_t AdapterMemorySizeInBytes() const { return i.fsaAdapterMemorySizeInBytes; }
    uint32_t AdapterBufferMemoryInBytes() const { return i.fsaAdapterBufferMemoryInBytes; }
    uint32_t NumberOfBuses() const { return i.fsaNumberOfBuses; }
    uint32_t DevicesAvailablePerBus() const { return i.fsaDevicesAvailablePerBus; }
    uint32_t MaxLogicalDriveMembers() const { return i.maxLogicalDriveMembers; }
    uint32_t MaxRaidVolumeMembers() const { return i.maxVolumeMembers; }
    uint32_t MaxRaid0Members() const { return i.maxRaid0Members; }
    uint32_t MaxRaid5Members() const { return i.maxRaid5Members; }
    int32_t MaxDedicatedSpares() const { return i.maxSpares; }
    int32_t MaxGlobalSpares() const { return i.maxGlobalSpares; }
    uint32_t MinStripeSize() const { return i.minStripeSize; }
    uint32_t MaxStripeSize() const { return i.maxStripeSize; }
    uint32_t MaxContainerNumber() const { return i.fsaMaxContainerNumber; }
    uint32_t MaxAccessibleContainers() const { return i.fsaMaxAccessibleContainers; }
    uint32_t SerialNumber0() const { return i.adapterSerial[0]; }
    uint32_t SerialNumber1() const { return i.adapterSerial[1]; }
    int16_t PciBusId() const { return i.fsaPCIBusID; }
    int16_t PciSlotNumber() const { return i.fsaPCISlotNumber; }
    const FSA_REVISION& BiosRevision() const { return i.biosRevision; }
    uint32_t ClusterPartner() const { return i.clusterWord; }
    uint32_t SupportedOptions() const { return i.fsaSupportedOptions; }
    uint32_t MaxNumberPorts() const { return i.fsaMaxNumberPorts; }
    uint32_t SupportedOptions2() const { return i.fsaSupportedOptions2; }
    uint16_t PciPhysicalSlotNumber() const { return i.fsaPCIPhysicalSlotNumber; }
    // The high byte of the half-word after the physical slot number.
    uint8_t NumOfSnapshots() const { return static_cast<uint8_t>(i.reserved5 >> 8); }
    uint32_t NumSasPorts() const { return i.fsaNumSasPorts; }
    const char (&VpdAssemblyPn() const)[8] { return i.vpdAssemblyPn; }
    const char (&VpdFruPn() const)[8] { return i.vpdFruPn; }
    const char (&VpdBatteryFruPn() const)[8] { return i.vpdBatteryFruPn; }
    const char (&VpdECVersion() const)[8] { return i.vpdECVersion; }
    const FSA_REVISION& StagedFirmwareRevision() const { return i.flashFirmwareRevision; }
    uint32_t MorphSupportMask() const { return i.fsaMorphSupportMask; }
    int16_t HeatSensorTemperature() const { return static_cast<int16_t>(i.heatSensorTemperature); }
    int16_t HeatSensorThresholdLo() const { return static_cast<int16_t>(i.heatSensorThresholdLo); }
    int16_t HeatSensorThresholdHi() const { return static_cast<int16_t>(i.heatSensorThresholdHi); }
    const FSA_REVISION& BootRevision() const { return i.flashFirmwareBootRevision; }
    uint32_t LongSerialNumber() const { return i.fsaLongSerialNum; }
    uint64_t OptionData(unsigned word) const { return bytes(i.supplementExtension).u64(8 * word); }
    uint32_t RaidSupportMask() const { return i.raidSupportMask; }
    uint32_t DeviceCachePolicy() const { return i.fsaDeviceCachePolicy; }
    uint32_t SupportedOptions3() const { return i.fsaFeatureFlags; }
    uint32_t DefaultTaskPriority() const { return i.taskPriorityCode; }
    uint32_t PerformanceMode() const { return i.performanceMode; }
    uint32_t FunctionalMode() const { return i.controllerModeCode; }
    uint32_t SupportedPerformanceModes() const { return i.fsaSupportedPerformanceModes; }
    uint32_t PowerManagementFlags() const { return i.fsaPowerManagementFlags; }
    uint32_t PmStayAwakeStart() const { return i.stayAwakeStart; }
    uint32_t PmStayAwakeStop() const { return i.stayAwakeEnd; }
    uint32_t PmSpinupLimitInternal() const { return i.spinUpLimit1; }
    uint32_t PmSpinupLimitExternal() const { return i.spinUpLimit2; }
    uint8_t HostBusType() const { return i.fsaHostBusType; }
    uint8_t HostBusWidth() const { return i.fsaHostBusWidth; }
    uint16_t HostBusSpeed() const { return i.fsaHostBusSpeed; }
    uint32_t SupportedOptions4() const { return i.fsaSupportedOptions3; }
    uint8_t PmStayAwakeDays() const { return i.stayAwakeCount; }
    uint8_t MaxNumTembraAssignedDrives() const { return i.cachePoolMaxDrives; }
    uint8_t NumTembraAssignedDrives() const { return i.dynProp35; }
    uint16_t TembraFlushAndFetchRate() const { return i.ssdFlushFetchRate; }
    uint16_t DirtyPageThreshold() const { return i.dirtyPageThreshold; }
    uint8_t SataNcqFlags() const { return static_cast<uint8_t>(i.ncqSupportFlags); }
    uint32_t SataNcqEnabled() const { return i.ncqEnabled; }
    uint32_t StatisticsCollection() const { return i.statisticsEnabled; }
    int8_t ReadBalanceFactor() const { return static_cast<int8_t>(i.ssdReadFactor); }
    int8_t WriteBalanceFactor() const { return static_cast<int8_t>(i.ssdWriteFactor); }
    uint64_t TembraCapacity() const { return i.cachePoolMaxCapacity; }
    uint8_t MaxDiskXtasks() const { return i.maxDiskExtraTasks; }
    // The second byte of the SSD-cache state word.
    uint8_t TembraFlags() const { return static_cast<uint8_t>(i.ssdCacheStateBits >> 8); }
    uint16_t SuperCapFlags() const { return i.dynGroupFlags; }
    uint32_t SuperCapStorageStatus() const { return i.dynNibble84High; }
    uint32_t SuperCapFuelStatus() const { return i.dynNibble86; }
    uint32_t SuperCapStatus() const { return i.dynNibble84Low; }
    int16_t SuperCapFuelCurrentTemp() const { return static_cast<int16_t>(i.dynTable88[0]); }
    int16_t SuperCapFuelTempThreshold() const { return static_cast<int16_t>(i.dynTable88[1]); }
    int16_t SuperCapLifeTimeMaxTemperature() const { return static_cast<int16_t>(i.dynTable88[2]); }
    int16_t SuperCapValue0() const { return static_cast<int16_t>(i.dynTable88[3]); }
    uint16_t SuperCapValues(unsigned index) const { return index < 7 ? i.dynTable88[4 + index] : 0; }
    uint16_t SuperCapChargeLevel() const { return i.dynPropA0; }
    uint32_t SuperCapLifeTimeEstimate() const { return i.dynPropA2; }
    // The 16 serial-number bytes, in their order, into `out`.
    void SuperCapSerialNumber(char (&out)[16]) const
    {
        std::memcpy(out, &i.dynPropA6, 8);
        std::memcpy(out + 8, &i.dynPropAE, 8);
    }
    uint8_t SuperCapLearnStatus() const { return i.dynProp53; }
    uint16_t SuperCapPresentCapacitance() const { return i.dynPropB6; }
    uint16_t SuperCapTimeToScheduledLearn() const { return i.dynPropD2; }
    uint16_t ControllerWord() const { return i.dynPropBE; }
    uint8_t CpldVersionLoaded() const { return i.cpldVersionLoaded; }
    uint8_t CpldVersionInFlash() const { return i.cpldVersionInFlash; }
    // The two bytes after the CPLD versions carry the SEEPROM versions.
    uint8_t SeepromVersionLoaded() const { return i.bootBus; }
    uint8_t SeepromVersionInFlash() const { return i.bootTarget; }
    uint32_t UartControl() const { return i.cpldVersionsValid; }
    uint32_t DdrCachePreservationEnabled() const { return i.dynBit31_0; }
    uint32_t DdrCacheState() const { return i.dynCode31; }
    // The eight world-wide-name bytes in memory order.
    void ControllerWwn(uint8_t (&out)[8]) const { std::memcpy(out, &i.worldWideName, 8); }
    uint8_t MonitorLogSeverityLevel() const { return i.dynPropB9; }
    uint32_t MaxMonitorLogSeverityLevel() const { return i.historyLogLevel; }
    uint8_t GlobalMaxSasPhyLinkRate() const { return i.dynStripeCode; }
    uint32_t MaxSimpleVolumes() const { return i.thirdContainerCount; }
    uint32_t ControllerModeSupportsTembra() const { return i.dynBit31_4; }
    uint32_t HbaModeValue() const { return i.dynPortCount; }
    uint32_t RunTimeBiosEnabled() const { return i.dynBit31_5; }
    uint32_t ArrayBbsSupportEnabled() const { return i.dynBit31_6; }
    uint32_t PhysicalDrivesDisplayedDuringPost() const { return i.dynBit31_7; }
    uint8_t BackplaneMode() const { return i.dynCode32; }
    uint16_t BiosHaltOnMissingDriveCount() const { return i.dynProp52; }
    // The first eight identity bytes in memory order.
    void IdentityBytes(uint8_t (&out)[8]) const { std::memcpy(out, &i.dynProp7C, 8); }
    const uint8_t (&HbaModeBytes() const)[8] { return i.dynNibblesCC; }
    // The per-connector host-bus-adapter values, one byte per connector
    // index each: the record holds them after the identity bytes as the
    // HBA-capable lanes, the RAID-capable lanes, the lanes not in HBA mode
    // and the lanes changing mode (the HBA-mode bytes above).
    const uint8_t (&ConnectorHbaCapable() const)[8] { return i.dynNibblesC0; }
    const uint8_t (&ConnectorRaidCapable() const)[8] { return i.dynNibblesC4; }
    const uint8_t (&ConnectorNotHbaMode() const)[8] { return i.dynNibblesC8; }
    const uint8_t (&ConnectorChangingMode() const)[8] { return i.dynNibblesCC; }

    // The extended limits, at their places in the limit block.
    uint16_t ExtendedLimitsVersion() const { return limit(0); }
    uint16_t MaxRaidCapableDrivesPerAdapter() const { return limit(2); }
    uint16_t MaxRaid0PerAdapter() const { return limit(4); }
    uint16_t MaxRaid1PerAdapter() const { return limit(6); }
    uint16_t MaxRaid1EPerAdapter() const { return limit(8); }
    uint16_t MaxRaid10PerAdapter() const { return limit(10); }
    uint16_t MaxRaid5PerAdapter() const { return limit(12); }
    uint16_t MaxRaid50PerAdapter() const { return limit(14); }
    uint16_t MaxRaid6PerAdapter() const { return limit(16); }
    uint16_t MaxRaid60PerAdapter() const { return limit(18); }
    uint16_t MaxDrivesPerAdapter() const { return limit(24); }
    uint16_t MaxRaidConnectorDrives() const { return limit(26); }
    uint16_t MaxHbaConnectorDrives() const { return limit(28); }
    uint16_t MaxLogicalDrives() const { return limit(30); }
    uint16_t MaxExpanders() const { return limit(32); }
    uint16_t MaxSpares() const { return limit(36); }
    uint16_t MaxGlobalSparesExt() const { return limit(38); }
    uint16_t MaxDedicatedSparesExt() const { return limit(40); }
    uint16_t MaxPooledSpares() const { return limit(42); }
    uint16_t MaxArraysPerDrive() const { return limit(44); }

    uint16_t SupportedFunctionalModes() const { return i.supportedControllerModes; }
    uint32_t SupportedOptions5() const { return i.fsaSupportedOptions4; }
    uint32_t MaxPassthroughBufferSize() const { return i.maxPassthroughBufferSize; }
    uint8_t PbsiValue0() const { return i.backupLevel; }
    uint32_t PbsiValue1() const { return i.backupFlag3; }
    uint32_t PbsiValue2() const { return i.backupFlag5; }
    uint32_t PbsiValue3() const { return i.backupState; }
    uint8_t PbsiValue4() const { return i.backupByte; }
    uint32_t FairnessFlags() const { return i.dynPresence; }
    uint32_t FairnessMode() const { return i.dynPropD0; }
    uint8_t FairnessParameter(unsigned index) const
    {
        const uint8_t values[4] = {i.dynPropD4, i.dynPropD6, i.dynPropD8, i.dynPropDA};
        return index < 4 ? values[index] : 0;
    }
    uint32_t VerifyWriteSetting() const { return static_cast<uint32_t>(i.dynBit32_2); }

private:
    template <size_t N> static FsaByteReader bytes(const uint8_t (&field)[N]) { return FsaByteReader(field, N); }
    uint16_t limit(size_t offset) const
    {
        return FsaByteReader(i.containerCountBuffer, sizeof i.containerCountBuffer).u16(offset);
    }

    const FSA_GENERAL_INFO2& i;
};

// Bit `bit` of `word`.
inline bool qorBit(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }
