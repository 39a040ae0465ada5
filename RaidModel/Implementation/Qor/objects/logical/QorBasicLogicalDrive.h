// The back end's logical drive, one class for both controller families.
// On a firmware-API controller it is built from the controller's cached
// container description: the container's elements become chunk pairs on
// hard drives (placeholders for members that are gone), the parity space
// and the state follow from the members, and a RAID volume gets member
// logical drives. A framework-family drive holds its framework device.
#pragma once

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "common/containers/SharedPtr.h"

#include <cstdint>
#include <vector>

class QorAdapter;
class QorLogicalDriveInfo;
struct FSA_CONTAINER_INFO_EXTND;
namespace Core {
class Device;
}

class QorBasicLogicalDrive : public BasicLogicalDrive {
public:
    static constexpr size_t LogicalNameSize = 32;
    // The bytes of a name a firmware-API adapter keeps, without a
    // terminator.
    static constexpr size_t FirmwareLabelLength = 16;
    static constexpr unsigned MaxRecursionLevel = 3;
    static constexpr uint64_t NoSnapshotTopContainer = 0xFFFFFFFFull;

    struct CreationDate {
        bool valid = false;
        uint8_t month = 0;
        uint8_t day = 0;
        uint16_t year = 0;
    };
    struct CreationTime {
        bool valid = false;
        uint8_t hour = 0;
        uint8_t minute = 0;
        uint8_t second = 0;
        uint8_t reserved = 0;
    };

    // A firmware-API drive from its description.
    QorBasicLogicalDrive(QorLogicalDriveInfo* info, QorAdapter* adapter, unsigned long id, EnumRaidLevel raidLevel,
                         unsigned long long dataSpace, unsigned long long paritySpace,
                         EnumLogicalDeviceState state, bool blockedAccess);
    // A framework-family drive from its framework device, which it keeps;
    // `number`, `raidLevel`, `dataSpace` and `state` hold where the device
    // lacks the attribute. `info` is stored unread.
    QorBasicLogicalDrive(Common::shared_ptr<Core::Device> device, QorLogicalDriveInfo* info, QorAdapter* adapter,
                         unsigned long number, EnumRaidLevel raidLevel, unsigned long long dataSpace,
                         EnumLogicalDeviceState state);
    // The array of a framework-family controller this drive lives on.
    void joinArray(Array* owner) { array = owner; }
    // A copy of `source` into another controller, fed by `info`.
    QorBasicLogicalDrive(QorAdapter* adapter, QorBasicLogicalDrive* source, QorLogicalDriveInfo* info);
    QorBasicLogicalDrive& operator=(const QorBasicLogicalDrive&) = delete;
    ~QorBasicLogicalDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    Ret getProgress(Progress& progress) override;
    Ret getProgress(ProgressCollection& tasks) override;
    Ret setTaskPriority(unsigned long task, EnumPriorityLevel level) override;
    void getSecondLevelVectorInfo(std::vector<QorLogicalDriveInfo*>& info) override;
    // 0 SATA members only, 1 SAS members only, 2 both.
    int32_t getInterfaceType() override;

    // --- Operations of both families ---
    // The drive's read-cache setting (not the reported read-cache mode).
    EnumLogicalDriveCacheMode getReadCacheMode() const override;
    // The drive's own logical name.
    const char* getName() const override;
    Ret setCache(EnumLogicalDriveCacheMode readCacheSettingIN, EnumLogicalDriveCacheMode writeCacheSettingIN) override;
    Ret identifyDevice(bool start, unsigned int time) override;
    Ret deleteLogicalDrive() override;
    // Firmware-API names hold at most 16 characters.
    Ret setName(const char* name) override;
    // --- Operations of framework-family drives (-1 elsewhere) ---
    // `type` 1 primary, 2 secondary, 3 none; `flag` is not used.
    Ret setBootable(bool flag, EnumBootVolumeType type) override;
    Ret reenableLogicalDrive() override;
    Ret setArrayAccelerator(bool enable) override;
    // One array address, or the addresses of hard drives for a new array.
    Ret moveLogicalDriveToArray(AddrCollection& memberAddrCollection) override;
    // A new size, or a new level, stripe size or parity-group count (not
    // both); on a firmware-API controller a morph onto the described chunks.
    Ret modify(const LogicalDriveSpec& spec) override;

    // --- Operations of firmware-API drives on their container (-1 on a
    // framework-family controller) ---
    // Only the clear method (1) is offered; the priority is not used.
    Ret initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel priority) override;
    // Scrub and check of a redundant drive.
    Ret synchronize() override;
    Ret verify() override;
    // Preferred setting 1 to 3, policy 0 to 4.
    Ret setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting setting,
                                     EnumTembraWriteCachePolicySetting policy) override;
    // Setting 2 on, 1 off.
    Ret setTembraPreferredCache(EnumTembraPreferredSetting setting) override;
    // Power management on with the three timers; on or off with the
    // drive's current timers.
    Ret setPMTimers(unsigned long standby, unsigned long off, unsigned long verifyTimer) override;
    Ret setPMEnabled(bool enabled) override;
    // The drive becomes number 0.
    Ret containerSwapDrives() override;
    Ret setStripeSize(EnumStripeSize stripe) override;
    // Grows the drive onto the chunks (the first chunk's size is the new
    // member size), then sets the task delay of `priority`.
    using LogicalDrive::increaseSize;
    Ret increaseSize(std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority) override;
    // Only the optimal state (2): a force-online command, or with command 0
    // the restore of the container (of each member container). Nothing
    // else is checked: whether the drive may be forced online (its state,
    // its members) is the command line's refusal, made before it calls
    // this; a library caller makes it itself.
    Ret setState(EnumLogicalDeviceState state, EnumLogicalDeviceFOCmd command, unsigned long value) override;
    // A snapshot of this drive onto the drive at `target` (`backup`: the
    // backup kind).
    Ret createSnapshot(const Addr& target, bool backup) override;
    Ret removeSnapshot() override;
    // 0 without dirty data in the SSD cache; -5 with 639 or 640 with it.
    Ret isTembraHasDirtyData() override;

    QorAdapter* getQorAdapter() const { return controller; }
    QorLogicalDriveInfo* getLogicalDriveInfo() const { return description; }
    const std::vector<QorLogicalDriveInfo*>& getSecondLevelInfos() const { return secondLevel; }
    Common::shared_ptr<Core::Device> getFrameworkDevice() const { return frameworkDevice; }

    const char* getLogicalName() const { return logicalName; }
    // The name without trailing blanks, cut to the buffer.
    void setLogicalName(const char* text, size_t length);
    uint64_t getDisksetID() const { return disksetID; }
    uint64_t getSnapshotTopContainer() const { return snapshotTopContainer; }
    uint64_t getBadStripeTotal() const { return badStripeTotal; }

    CreationDate creationDate;
    CreationTime creationTime;

private:
    friend struct QorFrameworkLogicalDrive;
    // Chunks for `info`'s elements (partitions), or for its member
    // containers down to MaxRecursionLevel.
    void createChunks(QorLogicalDriveInfo* info, unsigned long group, unsigned depth);
    // The members of a container of containers built by the constructor.
    void addMembers();
    void createPartitionChunks(QorLogicalDriveInfo* info, unsigned long group);
    void addParitySpace(uint32_t elements, uint64_t firstChunkSize);
    void stateFromDeadMembers(uint32_t deadCount, const FSA_CONTAINER_INFO_EXTND* info);
    void takeOverRedundancy(const QorLogicalDriveInfo* member);
    // A member logical drive of a RAID volume, with its chunk pair.
    void addMemberDrive(QorLogicalDriveInfo* member, unsigned long group, unsigned long position,
                        unsigned long groupSize, uint64_t& badStripes);
    void progressOf(QorLogicalDriveInfo* info, Progress& progress, Ret& ret);
    // The FSA call frame around `body(call, container)` for the drive's
    // container (refused without a description).
    template <class Body> Ret fsaContainerCall(const char* operation, Body&& body);
    Ret containerOperation(const char* operation, uint32_t code);
    Ret powerManagement(const char* operation, bool enabled, uint64_t standby, uint64_t off, uint64_t verifyTimer);

    uint64_t disksetID = 0x7FFFFFFF;
    char logicalName[LogicalNameSize] = {};
    uint64_t snapshotTopContainer = NoSnapshotTopContainer;
    QorAdapter* controller = nullptr;
    Common::shared_ptr<Core::Device> frameworkDevice;
    QorLogicalDriveInfo* description = nullptr;
    std::vector<QorLogicalDriveInfo*> secondLevel;
    uint64_t badStripeTotal = 0;
};
