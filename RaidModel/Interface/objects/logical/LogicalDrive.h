// One logical drive (a container or volume) of a controller: its state,
// RAID level, sizes, cache, power, partition and snapshot data and geometry
// texts; non-owning lists of the chunks, member drives, nested logical
// drives and assigned spares that make it up; the folding of reported
// conditions into one state; and its "LogicalDrive" element. The operations
// that act on a controller refuse here (return code -1) for the back ends
// to override. Its chunks hang below it.
#pragma once

#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/ModelRecords.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class Addr;
class AddrCollection;
class Array;
class Chunk;
class ChunkSpec;
class HardDrive;
class LogicalDriveSpec;
class QorLogicalDriveInfo;

class LogicalDrive : public RaidObject, public LogicalDriveOperations {
public:
    static constexpr size_t DriveLetterSize = 32;
    static constexpr size_t MountPointSize = 128;
    static constexpr const char* NotApplicableText = "Not Applicable";
    // Blocks of 512 bytes in one MB.
    static constexpr uint64_t BlocksPerMB = 2048;

    LogicalDrive();
    LogicalDrive(Adapter* adapter, unsigned long logicalDriveID);
    LogicalDrive(Adapter* adapter, Array* array, unsigned long id, EnumLogicalDeviceState state,
                 EnumRaidLevel raidLevel, unsigned long long dataSpace,
                 unsigned long long paritySpace, bool blockedAccess,
                 EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
                 bool osPartition);
    // A detached copy of the controller-reported settings; no lists, no
    // name, no saved-configuration fields.
    LogicalDrive(const LogicalDrive& other);
    LogicalDrive& operator=(const LogicalDrive& other);
    ~LogicalDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Chunks added below the drive fill the member lists.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    // --- Logical-drive operations ---
    virtual EnumLogicalDriveCacheMode getReadCacheMode() const;
    virtual EnumInitMethod getInitMethod() const;
    virtual Ret synchronize() override;
    virtual Ret verify() override;
    virtual Ret rebuild();
    virtual Ret getProgress(Progress& progress);
    // Fills a new record through getProgress(Progress&) and, when that
    // succeeds, files a copy in `collection`; returns that result.
    virtual Ret getProgress(ProgressCollection& collection) override;
    virtual Ret initialize();
    // Stores the name (a null text gives an empty one); succeeds.
    virtual Ret setName(const char* name) override;
    virtual Ret setState(EnumLogicalDeviceState state, EnumLogicalDeviceFOCmd command,
                         unsigned long flags) override;
    virtual Ret containerSwapDrives() override;
    virtual Ret setBootable(bool bootable, EnumBootVolumeType type) override;
    virtual Ret setCache(EnumLogicalDriveCacheMode readMode, EnumLogicalDriveCacheMode writeMode) override;
    virtual Ret initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel priority) override;
    virtual Ret deleteLogicalDrive() override;
    virtual Ret identifyDevice(bool start, unsigned int seconds) override;
    virtual Ret setBlockedAccess(bool blocked);
    virtual void setLastDriveInArray(bool last);
    virtual Ret setTaskPriority(unsigned long task, EnumPriorityLevel priority) override;
    virtual const char* getName() const;
    virtual Ret increaseSize(std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority);
    // The plug-in's form: the same on a copy of the list.
    Ret increaseSize(const std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority) override;
    virtual Ret setStripeSize(EnumStripeSize stripe) override;
    virtual Ret modify(const LogicalDriveSpec& spec) override;
    virtual Ret isTembraHasDirtyData() override;
    virtual Ret createSnapshot(const Addr& target, bool backup) override;
    virtual Ret removeSnapshot() override;
    virtual Ret setPMEnabled(bool enabled) override;
    virtual Ret setPMTimers(unsigned long standby, unsigned long off, unsigned long verify) override;
    virtual Ret setTembraPreferredCache(EnumTembraPreferredSetting setting) override;
    virtual Ret setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting setting,
                                             EnumTembraWriteCachePolicySetting policy) override;
    virtual void getSecondLevelVectorInfo(std::vector<QorLogicalDriveInfo*>& info);
    virtual Ret setArrayAccelerator(bool enable) override;
    virtual Ret reenableLogicalDrive() override;
    virtual Ret moveLogicalDriveToArray(AddrCollection& targets) override;
    // 3: unknown.
    virtual int32_t getInterfaceType();

    // Same controller and array objects, ID, state, level, sizes, access,
    // write cache, last-drive and partition flags.
    bool operator==(const LogicalDrive& other) const;
    bool operator!=(const LogicalDrive& other) const { return !(*this == other); }

    // Folds a reported condition into the state.
    void mergeStateProperty(EnumLogicalDeviceState reported);
    void setHasPartitionProperty(EnumLogicalDriveHasPartition value);
    void setMorphTypeProperty(EnumLDMorphType value) { morphType = value; }
    void setPMState(EnumLogicalDevicePMState value) { pmState = value; }
    void addToParitySpace(unsigned long long count) { paritySpace += count; }

    // --- Member lists; index accessors give null past the end ---
    HardDrive* getHardDrive(unsigned long i) const;
    LogicalDrive* getLogicalDrive(unsigned long i) const;
    Chunk* getHardDriveChunk(unsigned long i) const;
    Chunk* getLogicalDriveChunk(unsigned long i) const;
    HardDrive* getAssignedSpare(unsigned long i) const;
    std::vector<HardDrive*> getHardDriveVector() const { return hardDrives; }
    std::vector<HardDrive*> getAssignedSpareVector() const { return assignedSpares; }
    std::vector<Chunk*> getHardDriveChunkVector() const { return hardDriveChunks; }
    std::vector<Chunk*> getLogicalDriveChunkVector() const { return logicalDriveChunks; }
    std::vector<LogicalDrive*> getSecondLevelLogicalVector() const
    {
        return secondLevelLogicalDrives;
    }
    std::vector<Chunk*> enumerateChunks() const { return hardDriveChunks; }
    void getHardDrives(std::vector<HardDrive*>& out) const { out = hardDrives; }
    void addHardDriveVector(HardDrive* drive) { hardDrives.push_back(drive); }
    // Makes `drive` a dedicated spare of this drive, once per address.
    void addAssignedSpare(HardDrive* drive);
    // The drive's side of HardDrive::addAssignedLogical.
    void recordAssignedSpare(HardDrive* drive) { assignedSpares.push_back(drive); }
    // The first chunk of the smallest size; null without chunks.
    Chunk* getSmallestChunk() const;
    // The legs of a RAID 50 or 60 on a firmware-API adapter, as many as
    // its members' groups; 0 for any other logical drive, and for one
    // whose members name no two groups (read from a saved file). CREATE
    // makes 2 to MostLegs.
    unsigned long legCount() const;
    static constexpr unsigned MostLegs = 16;

    // --- Accessors ---
    EnumLogicalDeviceState getState() const { return state; }
    EnumLogicalDeviceSubState getSubState() const { return subState; }
    EnumRaidLevel getRaidLevel() const { return raidLevel; }
    unsigned long long getDataSpace() const { return dataSpace; }
    unsigned long long getDataSpace64() const { return dataSpace; }
    unsigned long long getParitySpace() const { return paritySpace; }
    unsigned long long getParitySpace64() const { return paritySpace; }
    bool getBlockedAccess() const { return blockedAccess; }
    EnumLogicalDriveCacheMode getWriteCacheMode() const { return writeCacheMode; }
    EnumLogicalDriveCacheMode getReadCacheSetting() const { return readCacheSetting; }
    EnumLogicalDriveCacheMode getWriteCacheSetting() const { return writeCacheSetting; }
    bool getLastDriveInArray() const { return lastDriveInArray; }
    bool hasOSPartition() const { return OSPartition; }
    EnumLogicalDriveHasPartition getHasPartition() const { return hasPartition; }
    EnumStripeSize getStripeSize() const { return stripeSize; }
    int32_t getOsDiskNumber() const { return osDiskNumber; }
    uint64_t getUniqueID() const { return uniqueID; }
    EnumPriorityLevel getTaskPriority() const { return taskPriority; }
    bool getTaskInProgress() const { return bTaskInProgress; }
    Adapter* getAdapter() const { return adapter; }
    const RaidObject* controllerOfLogicalDrive() const override;
    Array* getArray() const { return array; }

protected:
    // The nine descriptive texts of the full constructor.
    void setNotApplicableTexts();
    void copyReportedFields(const LogicalDrive& other);
    // Runs of attributes both element forms write in the same order.
    void writePowerTimers(Writer* writer) const;
    void writeCacheSettings(Writer* writer) const;
    void writeCachingDriveSettings(Writer* writer) const;
    void writeGeometry(Writer* writer) const;
    void writeDescription(Writer* writer) const;

    std::vector<Chunk*> hardDriveChunks;
    std::vector<HardDrive*> hardDrives;
    std::vector<HardDrive*> assignedSpares;
    std::vector<Chunk*> logicalDriveChunks;
    std::vector<LogicalDrive*> logicalDrives;
    std::vector<LogicalDrive*> secondLevelLogicalDrives;
    Adapter* adapter = nullptr;
    Array* array = nullptr;

public:
    // The fields below are read and set directly by the back ends, the
    // printers and the XML reader.
    EnumLogicalDeviceState state = LD_STATE_DOES_NOT_EXIST;
    EnumLogicalDeviceSubState subState = LD_SUBSTATE_UNSET;
    EnumRaidLevel raidLevel = RAID_0;
    bool userSizeInput = false;
    uint64_t size = 0;
    int32_t sizeUnit = 0;
    uint64_t dataSpace = 0;
    uint64_t paritySpace = 0;
    bool blockedAccess = false;
    EnumLogicalDriveCacheMode writeCacheMode = LD_CACHE_NOT_SUPPORTED;
    EnumLogicalDriveCacheMode readCacheMode = LD_CACHE_NOT_SUPPORTED;
    EnumInitMethod initMethod = INIT_DEFAULT;
    bool lastDriveInArray = false;
    bool OSPartition = false;
    EnumLogicalDriveHasPartition hasPartition = LD_NO_PARTITION;
    EnumStripeSize stripeSize = STRIPE_NOT_APPLICABLE;
    std::string driveLetter;
    int32_t osDiskNumber = 0;
    uint64_t uniqueID = 0;
    EnumPriorityLevel taskPriority{};
    bool bTaskInProgress = false;
    int32_t snapshotType = 0;
    bool snapshotBUMode = false;
    bool snapshotBUComplete = false;
    uint64_t snapshotPartnerID = UnsetId;
    uint64_t snapshotCapacityUsed = 0;
    int32_t numMissingMembers = UnsetValue;
    std::string unixmountpoint = "none";
    EnumLogicalDriveCacheMode readCacheSetting = LD_CACHE_NOT_SUPPORTED;
    EnumLogicalDriveCacheMode writeCacheSetting = LD_CACHE_NOT_SUPPORTED;
    EnumLDMorphType morphType = LD_MORPH_NONE;
    int32_t morphPartnerID = UnsetValue;
    int32_t failedStripeCount = 0;
    EnumRaid5EEState raid5EEState = RAID5EE_UNSET;
    bool quickInit = false;
    bool unconfig = false;
    bool readOnly = false;
    bool locked = false;
    bool forcedOnline = false;
    bool noBuild = false;
    bool quickInitialized = false;
    uint64_t forceOnlineFlags = 0;
    uint64_t blockSize = 0;
    bool pmEnabled = false;
    uint64_t pmStandbyTimer = 0;
    uint64_t pmOffTimer = 0;
    uint64_t pmVerifyTimer = 0;
    EnumLogicalDevicePMState pmState = LD_PM_FROM_MEMBERS;
    EnumTembraPreferredSetting TembraPreferredSetting{};
    int32_t TembraSetting = 0;
    EnumTembraWriteCachePreferredSetting TembraWriteCachePreferredSetting{};
    int32_t TembraWriteCacheSetting = 0;
    int32_t TembraWCProtected = 0;
    int32_t TembraWCNoBattery = 0;
    int32_t TembraWCNonRedundant = 0;
    EnumTembraWriteCachePolicySetting TembraWriteCachePolicySetting =
        TEMBRA_WC_POLICY_NOT_SUPPORTED;
    bool isTembra = false;
    uint64_t arrayID = UnsetId;
    std::string name;
    std::string brisnelLDStatus;
    std::string heads;
    std::string sectorsPerTrack;
    std::string cylinders;
    int32_t fullStripeSize = 0;
    std::string multiDomainStatus;
    bool caching = false;
    std::string mountPoints;
    std::string driveType;
    std::string backupCreationTimeStamp;
    std::string logicalDeviceAccelerationMethod;
    std::string volumeUniqueID;
    EnumBootVolumeType bootType = BOOT_UNKNOWN;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool LogicalDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "LogicalDrive") || RaidObject::isInstanceOf(name);
}
