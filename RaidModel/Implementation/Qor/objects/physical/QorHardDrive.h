// The back end's hard-drive object, one per physical disk behind a
// controller of either family. Drives of framework-family controllers are
// built from their framework device (identity, type and status, link speed
// from their PHY children, interface, SSD texts, volume name and mount,
// connectors and boot role) and keep that device for later operations;
// drives of firmware-API controllers are built bare and filled by their
// attachment record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "common/containers/SharedPtr.h"

#include <cstdint>
#include <string>

class Channel;
class QorAdapter;
namespace Core {
class Device;
}

class QorHardDrive : public HardDrive {
public:
    static constexpr uint64_t NoDiskSet = 2147483647;
    // The IDENTIFY DEVICE data holds this many 16-bit words.
    static constexpr unsigned long IdentifyWords = 256;

    // A drive of a firmware-API controller: Ready, cache mode not known,
    // no framework device.
    QorHardDrive(QorAdapter* adapter, Channel* channel, unsigned long deviceID, unsigned long long size);
    // A drive of a framework-family controller from its framework device;
    // `deviceID` is the running number over the controller's drives. The
    // controller's connectors must exist already.
    QorHardDrive(QorAdapter* adapter, Channel* channel, Common::shared_ptr<Core::Device> device,
                 unsigned long deviceID);
    // A copy under another controller and channel: no framework device and
    // no unique id.
    QorHardDrive(QorAdapter* adapter, Channel* channel, const QorHardDrive& other);
    QorHardDrive(const QorHardDrive&) = delete;
    QorHardDrive& operator=(const QorHardDrive&) = delete;
    ~QorHardDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // Word `word` of the drive's IDENTIFY DEVICE data, read through ATA
    // PASS-THROUGH(12) by the drive's own pass-through. -2 for a null
    // result or a word beyond the data; -1 for a drive that is not SATA.
    Ret GetSataIdentifyWord(unsigned long word, unsigned long* value) override;
    // Success, nothing else.
    virtual Ret getSCSIPowerManagementState();

    // --- through the firmware API, on the drive's attachment record ---
    // Mode 0 turns the write cache on, every other mode off.
    Ret setPhysicalDriveCache(EnumHardDriveCacheMode mode) override;
    Ret setWriteCacheEnable(bool enable) override;
    Ret SetWearOutParams(unsigned long first, unsigned long second, unsigned long third) override;
    // Hands `command` to the attachment record; -2 without one.
    Ret scsiPassThruCommand(SCSICommand& command) override;
    // The following answer -1 on framework-family controllers.
    // Acts on the current state (the argument is not used): a Failed
    // drive's used partitions are failed, a Rebuilding drive is verified
    // and replaced; -2 in any other state.
    Ret setState(EnumPhysicalDeviceState state) override;
    Ret initializeHardDrive() override;
    Ret createJBOD() override;
    Ret deleteJBOD() override;
    // Type 1 runs the short test, type 2 the extended one, any other the
    // default self-test.
    Ret startDiskDiagnostic(EnumDiskDiagType type) override;
    Ret abortDiskDiagnostic() override;
    Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& state) override;
    Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& state) override;
    // The predictive-failure word of the attachment's SMART record; 0
    // without one.
    unsigned int getPfaWarn() override;
    // Bytes 46 to 53 of the IDENTIFY DEVICE data (the firmware revision) into
    // the first 8 bytes of `revision`, as they stand.
    virtual Ret GetSataIdentifyFirmware(char* revision);
    // Reads the caching mode page when the drive supports the setting and
    // takes its WCE bit into "writeCacheEnable".
    virtual Ret GetWriteCacheSetting();

    // --- hot spares ---
    // Firmware-API controllers: global, dedicated (per logical drive) and
    // candidate spares, an unprepared drive prepared first. Framework-family
    // controllers: dedicated or auto-replace spares per array, given as the
    // array's complete spare set; global and candidate spares answer -1.
    // On a firmware-API controller nothing here asks whether the drive may
    // be a spare of those logical drives (its size, its kind, its state):
    // the command line refuses that before it calls these, and a library
    // caller checks it itself.
    Ret createGlobalHotSpare() override;
    Ret createAssignedHotSpare(const AddrCollection& targets, EnumSpareType type) override;
    Ret createAssignedHotSpare(LogicalDrive* logicalDrive) override;
    Ret createCandidateHotSpare() override;
    Ret deleteHotSpare() override;
    Ret deleteAssignedHotSpare(const AddrCollection& targets) override;
    // An array of the framework family this drive is a spare of.
    void addAssignedArray(Array* array) { assignedArrays.push_back(array); }

    // --- tasks, erase and progress ---
    // Firmware-API controllers: verify, verify with fix, clear and secure
    // erase. Framework-family controllers: the secure erase with `pattern`.
    // On a firmware-API controller a clear or an erase, and the stop of
    // one, is sent as asked: whether the drive holds data of a logical
    // drive is the command line's refusal, made before it calls them (a
    // library caller makes it itself).
    Ret startTask(EnumHardDriveTask task, EnumErasePattern pattern, char* password) override;
    // Framework-family controllers only.
    Ret stopEraseDrive() override;
    Ret enableEraseDrive() override;
    Ret getProgress(Progress& progress) override;
    Ret getProgress(ProgressCollection& collection) override;

    // --- forcing down, identification ---
    // Firmware-API controllers force the drive down or enable it again;
    // framework-family controllers fail it (the controller's cache disabled
    // around the fail where the drive's arrays use it) and do not re-enable.
    Ret downHardDrive(bool down) override;
    // The drive's locate indication on (for `seconds`) or off.
    Ret identifyDevice(bool on, uint32_t seconds) override;

    // --- microcode download ---
    // Framework family: the framework's drive flash operation with its
    // arguments chosen from the operation's capability (`mode` 255) or the
    // buffer mode `mode`; `chunkSize` plays no part. Firmware-API family:
    // flashSataHarddrive.
    Ret upgradeSATADriveFirmware(const char* path, unsigned long chunkSize, unsigned char mode) override;
    // The image (the drive's image buffer, read from `path` when empty) in
    // chunks of `chunkSize` bytes as DOWNLOAD MICROCODE with sub-command
    // `mode`.
    virtual Ret flashSataHarddrive(const char* path, unsigned long chunkSize, unsigned char mode);
    // A SATA drive is flashed by DOWNLOAD MICROCODE, whose 16-bit block
    // counts bound its image; any other by WRITE BUFFER.
    uint64_t largestFirmwareImage() const override;

protected:
    // A SAS drive of a framework-family controller: the framework's drive
    // flash operation with the buffer mode `mode` (255: chosen from the
    // operation's capability), the transfer size chosen for the modes that
    // take one, and the image handed over as bytes the argument owns.
    Ret flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId) override;

public:

    // --- boot volume (framework family) ---
    // Primary (1), secondary (2) or neither (3): the slot the drive holds
    // is emptied first; a failed setting puts it back. Other types -2.
    Ret setBootable(EnumBootVolumeType type) override;

    // --- ATA security password and SMART record ---
    // Both families; the password is passed on, never kept or traced. A
    // password the security block cannot hold is refused (-2) before
    // anything is sent.
    Ret setATASecurePassword(const char* password) override;
    Ret clearATASecurePassword(const char* password) override;
    // One attribute (`id`, hexadecimal text) of this drive from the
    // controller's cached SMART statistics as a SmartStats document in
    // `value`; `length` is the capacity on entry and the length written.
    Ret getSmartInfoById(char* id, char* value, unsigned long& length) override;

    QorAdapter* getQorAdapter() const { return m_pQorAdapter; }
    const Common::shared_ptr<Core::Device>& getDevicePtr() const { return m_pDevice; }
    const std::string& getUniqueId() const { return m_uniqueId; }
    uint64_t getScsiID() const { return scsiID; }
    uint64_t getScsiLUN() const { return scsiLUN; }
    uint64_t getScsiDeviceType() const { return scsiDeviceType; }
    int32_t getClusterState() const { return clusterState; }
    uint64_t getDisksetID() const { return disksetID; }
    void setScsiAddress(uint64_t id, uint64_t lun, uint64_t type)
    {
        scsiID = id;
        scsiLUN = lun;
        scsiDeviceType = type;
    }

private:
    friend struct QorFrameworkDrive;

    // Bit 1 of IDENTIFY DEVICE word 85: the drive holds a password.
    bool passwordSet();
    // The firmware's password request: set, or clear with `password`.
    Ret firmwarePassword(const char* password, bool set);

    QorAdapter* m_pQorAdapter = nullptr;
    Common::shared_ptr<Core::Device> m_pDevice;
    uint64_t m_reserved = 0;
    uint64_t scsiID = 0;
    uint64_t scsiLUN = 0;
    uint64_t scsiDeviceType = 0;
    int32_t clusterState = 0;
    uint64_t disksetID = NoDiskSet;
    bool m_reservedFlag = false;
    std::string m_uniqueId;
};
