// The record that ties one physical device of the object tree (hard drive,
// tape drive, optical drive, enclosure, SES-2 enclosure device or other
// device) to the controller behind which it sits. For a device of a
// firmware-API controller it keeps the device's firmware-API information
// record (whose leading address names the device to the firmware API), a
// copy of its SMART settings and its place in enclosures; building it fills
// most of the device object's identity, speeds, state and drive fields from
// that record, reads a drive's serial number, adds its metadata chunks and
// its SAS phys. It carries the device operations that go to the
// controller: SCSI and ATA pass-through and identifying by blinking.
//
// The device owns its attachment (RaidObject::attach): the caller makes one
// with new and keeps no pointer.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/Serializable.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/smart/FsaSmartInfo.h"

#include <cstdint>
#include <memory>

class Channel;
class HardDrive;
class PhysicalDevice;
class QorAdapter;
class SATACommand;
class SCSICommand;
class SESElement;
class TapeDrive;

class QorPhysicalDeviceAttach : public Serializable {
public:
    // The unset value of the enclosure fields.
    static constexpr uint64_t Unset = 2147483647;
    // The controller's pass-through limit when it reports none, and the
    // library code of a transfer over the limit.
    static constexpr uint32_t DefaultPassthroughLimit = 262144;
    static constexpr int32_t PassthroughTooLong = 730;

    // Attaches the record to `device` and takes `info` and `smart` (either
    // may be null). Without a device or a channel it is attached to nothing
    // and takes nothing.
    QorPhysicalDeviceAttach(Channel* channel, PhysicalDevice* device, const FSA_STORAGE_DEVICE_INFO* info,
                            const FSA_SMART_DATA* smart);
    // The record `fresh` took, re-pointed at another object of the same
    // device: the same firmware-API record, SMART copy, SAS addresses,
    // controller and channel, naming `device` and attached to it in place
    // of its attachment `place`, whose enclosure place it keeps (`place`
    // may be null). Nothing is read and no child is added: `device` keeps
    // the chunks and phys it has.
    QorPhysicalDeviceAttach(const QorPhysicalDeviceAttach& fresh, PhysicalDevice* device,
                            const QorPhysicalDeviceAttach* place);
    QorPhysicalDeviceAttach(const QorPhysicalDeviceAttach&) = delete;
    QorPhysicalDeviceAttach& operator=(const QorPhysicalDeviceAttach&) = delete;
    ~QorPhysicalDeviceAttach() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Writes nothing.
    void writeToXML(Writer* writer) const override;

    // Takes a record into the attachment and its device (nothing for a
    // framework-family controller's device).
    void setFsaInfo(const FSA_STORAGE_DEVICE_INFO* info, const FSA_SMART_DATA* smart);
    // Takes a SMART record of a hard drive.
    void setSmartInfo(const FSA_SMART_DATA* smart);
    // The SMART copy, or null when none was taken.
    FSA_SMART_DATA* getSmartInfo() { return pSmartData.get(); }
    // A firmware-API speed number as the object model's speed, by the
    // channel's speed class; sets the device's interface type.
    EnumSpeed GetEnumSpeedFromFsaSpeed(unsigned long speed);

    // --- device operations ---
    // Sends `command` to the device: its SCSI and SRB status are set, the
    // data that came back is in its read buffer and the sense data in its
    // sense buffer; `ret` holds the outcome.
    void doScsiPassThru(SCSICommand& command, Ret& ret);
    // Sends an ATA command to a drive of a firmware-API controller.
    void doSataPassThru(SATACommand& command, Ret& ret);
    // Starts or stops the identification of the device by the method its
    // place calls for. `ret` is only changed on failure (the SES method
    // gives back the enclosure device's result).
    void identifyDevice(bool on, Ret& ret);
    void doBruteForceBlink(bool on, Ret& ret);
    void doSesBlink(bool on, Ret& ret);
    void doSafteBlink(bool on, Ret& ret);

    QorAdapter* getQorAdapter() const { return pQorAdapter; }
    Channel* getChannel() const { return pChannel; }
    PhysicalDevice* getDevice() const { return pDevice; }
    // The device's firmware-API record; all zero until one is taken.
    const FSA_STORAGE_DEVICE_INFO& getDevInfo() const { return devInfo; }
    FSA_STORAGE_DEVICE_INFO& getDevInfo() { return devInfo; }

    // Set by the controller's child building and, for enclosure objects, by
    // the constructor.
    uint64_t fsaEnclosureId = Unset;
    uint64_t fsaSafteSlotNum = Unset;
    uint64_t fsaSlotNum = Unset;
    // The SES-2 element that shows the device's slot (not owned).
    SESElement* pSesElement = nullptr;
    // SAS addresses of the drive's first and second phy; 0 until read.
    uint64_t sasAddressPhy1 = 0;
    uint64_t sasAddressPhy2 = 0;

private:
    bool frameworkFamily() const;
    // -2 with the bad-parameter line when the device or the channel is missing.
    bool missingDeviceOrChannel(Ret& ret) const;
    void takeIdentity();
    void takeDriveFields();
    void readSerialNumber();
    void readUnitSerialNumberPage();
    bool inquire(uint8_t page, unsigned long length, SCSICommand& command);
    void rejectSerialQuery(const char* reason);
    void addMetadataChunks();
    void buildSasPhys(const FSA_STORAGE_DEVICE_INFO* info);
    void takeEnclosurePlace();
    void fsaScsiPassThru(SCSICommand& command, unsigned char* data, uint32_t length, uint32_t direction,
                         bool senseWanted, Ret& ret);
    void frameworkScsiPassThru(SCSICommand& command, unsigned char* data, uint32_t length, Ret& ret);
    void dumpCommand(const SCSICommand& command, uint32_t senseKey) const;

    QorAdapter* pQorAdapter = nullptr;
    Channel* pChannel = nullptr;
    PhysicalDevice* pDevice = nullptr;
    HardDrive* pHardDrive = nullptr;
    FSA_STORAGE_DEVICE_INFO devInfo{};
    std::unique_ptr<FSA_SMART_DATA> pSmartData;
    TapeDrive* pTapeDrive = nullptr;
};
