// The fields of the firmware API's storage-device information record under
// the names the device attachment uses for them. The record's own member
// names follow how the firmware API fills them (from the configuration
// snapshot or from probing the device); this view is the one place that
// says which member holds which value of the device.
#pragma once

#include "fsaapi/device/info/FsaStorageDeviceInfo.h"

#include <cstdint>

class QorDeviceInfoFields {
public:
    explicit QorDeviceInfoFields(const FSA_STORAGE_DEVICE_INFO& info) : i(info) {}

    // Address words: 0 the device kind (2: a SATA drive on a SAS channel),
    // 2 bus, 3 target, 4 LUN.
    uint32_t StorageDeviceType() const { return i.device.reserved; }
    uint32_t Bus() const { return i.device.bus; }
    uint32_t Target() const { return i.device.target; }
    uint32_t Lun() const { return i.device.lun; }

    int32_t StorageDeviceClass() const { return static_cast<int32_t>(i.deviceState); }
    // 2 partitioned, 3 failed, 0 with device-flags bit 0 a raw drive.
    int32_t StorageDeviceUsage() const { return static_cast<int32_t>(i.deviceUsage); }
    bool TaskInProgress() const { return i.taskActive != 0; }
    uint32_t FailoverSpaceUsage() const { return i.failoverCount; }
    bool AdapterManaged() const { return i.mediaReady != 0; }
    uint32_t StdDevType() const { return i.peripheralType; }
    int32_t DevSubType() const { return static_cast<int32_t>(i.enclosureKind); }
    bool RemovableMedia() const { return i.ejectableMedia != 0; }
    // Eight vendor characters, then sixteen product characters.
    const uint8_t* VendorId() const { return i.inquiryId; }
    const uint8_t* ProductId() const { return i.inquiryId + 8; }
    const uint8_t* ProductRevision() const { return i.revisionLevel; }
    // Characters 5 to 8 of an eight-character firmware revision.
    const uint8_t* RevisionExtension() const { return reinterpret_cast<const uint8_t*>(&i.queueValue); }
    uint64_t NumBlocks() const { return wide(i.blockCountHigh, i.blockCountLow); }
    uint32_t BytesPerBlock() const { return i.blockSize; }
    bool IsBlinking() const { return i.blinking != 0; }
    int32_t NegotiatedBusType() const { return static_cast<int32_t>(i.channelType); }
    uint32_t NegotiatedSpeedInMbps() const { return i.transferSpeed; }
    uint64_t MaxUsableBlocks() const { return wide(i.capacityBHigh, i.capacityBLow); }
    uint64_t NumUsableBlocks() const { return wide(i.capacityAHigh, i.capacityALow); }
    // 1 none, 2 cannot report, 3 write-back, 4 write-through.
    int32_t DiskCacheSetting() const { return static_cast<int32_t>(i.writeCacheState); }
    uint64_t Fingerprint() const { return i.worldWideName; }
    // Bit 0: the drive is outside the controller's arrays (raw or JBOD).
    uint32_t DeviceFlags() const { return i.deviceFlags; }
    uint32_t ProgrammedMaxSpeed() const { return i.valueC; }
    bool SharedBus() const { return i.word352 != 0; }
    bool IsCandidateSpare() const { return i.isSpareCandidate != 0; }
    uint8_t RawSlotNumber() const { return i.enclosureId; }
    uint8_t EnclNvsramIndex() const { return i.slotNumber; }
    uint16_t SlotInformationLevel() const { return i.recordVersion; }
    uint32_t UnsupportedDeviceReason() const { return i.enclosureValue; }
    uint32_t PowerManagementState() const { return i.deviceStateWord; }
    uint32_t SupportedPowerManagementStates() const { return i.deviceOptions; }
    static constexpr int SerialNumberLength = 20;
    const uint8_t* SerialNumber() const { return i.copiedValues; }
    bool NonSpinning() const { return i.flag68bit7 != 0; }
    bool SsdCacheCapable() const { return i.flag69bit0 != 0; }
    bool SsdCacheAssigned() const { return i.flag69bit1 != 0; }
    bool SataNcqEnabled() const { return i.flag68bit5 != 0; }
    bool CopyingBack() const { return i.flag69bit3 != 0; }
    bool AtaSecuritySupported() const { return i.flag69bit4 != 0; }
    bool OsPartitionPresent() const { return i.flag69bit6 != 0; }
    bool RawStateExclusion() const { return i.flag68bit6 != 0; }
    bool RawModeFlagA() const { return i.osAddressFlag != 0; }
    bool RawModeFlagB() const { return i.flag70bit0 != 0; }
    uint32_t BeginMDBlockCount() const { return i.valueA; }
    // The drive's logical block size. A record the firmware filled from its
    // configuration snapshot carries it twice (both from the same word); one
    // it filled by probing the device leaves the second copy unwritten (0),
    // and then the block size of the drive's capacity answer holds.
    uint32_t LogicalBlockSize() const { return i.blockSize2 != 0 ? i.blockSize2 : i.blockSize; }
    // Connector i (0 to 7) reaches the device when its presence is not 0.
    bool ConnectorPresent(unsigned connector) const { return connector < 8 && i.nibbles[connector] != 0; }
    uint8_t TemperatureSupported() const { return i.identifyFlag; }
    int32_t RecentTemperature() const { return static_cast<int32_t>(i.identifyValue); }
    // Four bits per connector: bit 4i + j is controller phy j of connector i.
    uint32_t PhyMask() const { return i.nibbleWord; }
    // Sense key 4, medium error, parity error, link failure, aborted
    // command and SMART warning counts.
    uint32_t ErrorCounter(unsigned index) const { return index < 6 ? i.extraWords[index] : 0; }

private:
    static uint64_t wide(uint32_t high, uint32_t low) { return (static_cast<uint64_t>(high) << 32) | low; }
    const FSA_STORAGE_DEVICE_INFO& i;
};
