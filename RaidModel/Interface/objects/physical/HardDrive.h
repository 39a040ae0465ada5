// A disk or solid-state drive behind a controller: the physical device that
// provides the space of arrays and logical drives, serves as a spare, or is
// passed through to the host. It adds to the physical device its capacity
// and block size, health and cache settings, spare role and assignments,
// enclosure and connector position, SSD, power and error-counter data, and
// the drive operations, which refuse here (return code -1) for the back
// ends to override. Its chunks and SAS phys hang below it.
#pragma once

#include "RaidLib/plugin/HardDriveOperations.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/physical/DrivePowerState.h"
#include "RaidModel/Interface/records/physical/FreeSpace.h"
#include "RaidModel/Interface/tree/ModelRecords.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class AddrCollection;
class Array;
class Chunk;
class LogicalDrive;
class SimpleXmlParser;
struct DISK_DIAGNOSTIC_STATE;

// The six runtime error counters of a drive, in this order.
struct _DEVICE_ERROR_COUNTERS {
    uint32_t hardwareErrors = 0;
    uint32_t mediumErrors = 0;
    uint32_t parityErrors = 0;
    uint32_t linkFailures = 0;
    uint32_t abortedCommands = 0;
    uint32_t smartWarnings = 0;
};

class HardDrive : public PhysicalDevice, public HardDriveOperations {
public:
    static constexpr size_t AccessNameSize = 32;
    static constexpr const char* NotApplicableText = "Not Applicable";
    // Where the extent of a dedicated-spare assignment starts on the drive.
    static constexpr unsigned long long SpareChunkStart = 128;

    HardDrive();
    HardDrive(Adapter* adapter, Channel* channel, unsigned long deviceID, unsigned long long size,
              EnumPhysicalDeviceState state, char* vendor, char* model, char* serialNumber,
              char* firmwareLevel, bool pfaError, EnumHardDriveCacheMode writeCacheEnable,
              bool writeCacheEnableSupported, bool selfTestSupported, bool OSPartitionInfo,
              char* fruNumber, bool pfaSupported);
    // Reads a "HardDrive" element with its chunks and SAS phys; the parser
    // stands on its first step.
    HardDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    HardDrive(const HardDrive& other);
    // A copy of `other` under another controller and channel.
    HardDrive(Adapter* adapter, Channel* channel, const HardDrive& other);
    // Refreshes the identity, size, health, cache, spare, position and
    // pass-through settings from another reading of the drive.
    HardDrive& operator=(const HardDrive& other);
    ~HardDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Chunks added below the drive join chunkVector.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    // --- Drive operations; each refuses here with return code -1 ---
    virtual Ret readSector(unsigned long sector, unsigned long count, char** data);
    virtual Ret spin(bool up);
    virtual Ret format();
    virtual Ret setWriteCacheEnable(bool enable) override;
    virtual Ret setPhysicalDriveCache(EnumHardDriveCacheMode mode);
    virtual Ret initializeHardDrive() override;
    virtual Ret downHardDrive(bool down) override;
    virtual Ret startDiskDiagnostic(EnumDiskDiagType type) override;
    virtual Ret abortDiskDiagnostic() override;
    virtual Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& state) override;
    virtual Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& state) override;
    virtual Ret startTask(EnumHardDriveTask task, EnumErasePattern pattern, char* argument) override;
    virtual Ret getProgress(Progress& progress);
    // Fills a new record through getProgress(Progress&) and, when that
    // succeeds, files a copy in `collection`; returns that result.
    virtual Ret getProgress(ProgressCollection& collection) override;
    virtual Ret setBootable(EnumBootVolumeType type) override;
    // The number of SMART warnings; 0 here.
    virtual unsigned int getPfaWarn();
    virtual Ret createGlobalHotSpare() override;
    virtual Ret createAssignedHotSpare(const AddrCollection& targets, EnumSpareType type) override;
    virtual Ret createAssignedHotSpare(LogicalDrive* logicalDrive);
    virtual Ret createCandidateHotSpare() override;
    virtual Ret deleteHotSpare() override;
    virtual Ret deleteAssignedHotSpare(const AddrCollection& targets) override;
    virtual Ret createJBOD() override;
    virtual Ret deleteJBOD() override;
    // Reads the rest of the drive's element (chunks and phys included).
    virtual void build(SimpleXmlParser& parser);
    virtual Ret upgradeSATADriveFirmware(const char* path, unsigned long chunkSize,
                                         unsigned char mode) override;
    virtual Ret GetSataIdentifyWord(unsigned long word, unsigned long* value);
    virtual Ret setATASecurePassword(const char* password) override;
    virtual Ret clearATASecurePassword(const char* password) override;
    virtual Ret getSmartInfoById(char* id, char* value, unsigned long& length);
    virtual Ret SetWearOutParams(unsigned long first, unsigned long second, unsigned long third);
    virtual Ret enableEraseDrive() override;
    virtual Ret stopEraseDrive() override;

    // Physical-device equality and equal size, health and cache settings.
    bool operator==(const HardDrive& other) const;
    bool operator!=(const HardDrive& other) const { return !(*this == other); }

    // --- Spare assignments ---
    // Records that this drive is a dedicated spare for `logicalDrive` (once
    // per address): lists, state, spare type, an assignment chunk on each
    // side, and the spare list.
    void addAssignedLogical(LogicalDrive* logicalDrive);
    LogicalDrive* getAssignedLogicalDrive(unsigned long index) const;
    unsigned long getAssignedLogicalDriveCount() const
    {
        return static_cast<unsigned long>(assignedLogicalDrives.size());
    }
    // The first array this drive is a spare for; null when there is none.
    Array* getArray() const;
    const std::vector<Array*>& getAssignedArrays() const { return assignedArrays; }
    // Records that the drive belongs to `array` (not owned), after the
    // arrays already recorded.
    void addAssignedArray(Array* array) { assignedArrays.push_back(array); }
    const std::vector<int32_t>& getSpareList() const { return spareList; }
    // The numbers of the placeholder logical drives the XML reader made,
    // which it deletes; the drive's assignment list is emptied. The
    // controller's reader then records the real logical drives.
    std::vector<unsigned long> takePlaceholderLogicalDrives();

    Ret getDriveErrorCounters(_DEVICE_ERROR_COUNTERS& counters);

    // --- Free space ---
    // Fills the free-extent list for a drive of `numSectors` blocks (0: the
    // drive's size): the controller's reserved areas and the drive's chunks
    // are taken out.
    void InitFreeSpace(unsigned long long numSectors);
    FreeSpaceVector& getFreeSpace() { return freeSpace; }
    // The chunks of the controller's logical drives that lie on this drive.
    std::vector<Chunk*> getChunks();
    // The gaps between those chunks, as new chunks the caller owns.
    std::vector<Chunk*> enumerateHoles();
    // The first largest of them, or null; the caller owns it.
    Chunk* getLargestHole();
    // The same over the drive's own chunks.
    std::vector<Chunk*> enumerateHolesFromHarddisk();
    Chunk* getLargestHoleToCreateLogical();

    // --- Accessors ---
    unsigned long long getSize() const { return size; }
    void setSize(unsigned long long value) { size = value; }
    bool getPfaError() const { return pfaError; }
    bool getPfaSupported() const { return pfaSupported; }
    bool getPfaEnabled() const { return pfaEnabled; }
    EnumHardDriveCacheMode getWriteCacheEnable() const { return writeCacheEnable; }
    bool getWriteCacheEnableSupported() const { return writeCacheEnableSupported; }
    bool getSelfTestSupported() const { return selfTestSupported; }
    bool getOSPartitionInfo() const { return OSPartitionInfo; }
    EnumSpareType getSpareType() const { return spareType; }
    void setSpareTypeProperty(EnumSpareType value) { spareType = value; }
    uint64_t getEnclosureID() const { return enclosureID; }
    void setEnclosureID(unsigned long value) { enclosureID = value; }
    uint64_t getSlotID() const { return slotID; }
    void setSlotID(unsigned long value) { slotID = value; }
    uint64_t getConnectorID() const { return connectorID; }
    void setConnectorID(unsigned long value) { connectorID = value; }
    uint64_t getMaxUsableBlocks() const { return maxUsableBlocks; }
    char* getHardDriveAccessName() { return hardDriveAccessName; }
    const char* getConnectorName() const { return connectorName.c_str(); }
    void setConnectorName(std::string value) { connectorName = std::move(value); }
    void setConnectorIDVec(int id) { connectorIDVec.push_back(id); }
    const std::vector<int32_t>& getConnectorIDVec() const { return connectorIDVec; }
    Chunk* getChunk(unsigned long index) const;
    std::vector<Chunk*> getChunkVector() const { return chunkVector; }

    // Fields the back ends and printers read and set directly.
    bool pfaEnabled = false;
    bool taskInProgress = false;
    bool isCandidateSpare = false;
    bool jbod = false;
    bool rawDevice = false;
    uint64_t blockSize = 0;
    bool temperatureIsSupported = false;
    int32_t recentTemperature = 0;
    uint64_t pmState = 0; // a DrivePowerState value
    uint64_t pmSupportedState = 0;
    bool nonSpinning = false;
    bool TembraCapable = false;
    bool TembraAssigned = false;
    bool sataNCQEnabled = false;
    bool ataSecuritySupport = false;
    bool isOSPartitionPresent = false;
    bool multiLUNDevice = false;
    uint32_t numberOfLuns = 0;
    uint64_t maxUsableBlocks = 0;
    uint64_t numOfUsableBlocks = 0;
    uint64_t arrayID = UnsetId;
    std::string rotationalSpeed;
    std::string currentTemperature;
    std::string maximumTemperature;
    std::string phyCount;
    std::string driveAuthenticationStatus;
    std::string usageRemaining;
    std::string powerOnHours;
    std::string estimatedLifeRemainingBasedOnWorkloadToDate;
    bool ssdSmartTripWearout = false;
    std::string brisnelHDStatus;
    EnumConnFunctionalMode hdConnFunctionalMode = static_cast<EnumConnFunctionalMode>(4);
    bool bDriveInTransitToHBAMode = false;
    EnumBootVolumeType bootType = BOOT_UNKNOWN;
    uint32_t senseKey4Count = 0;
    uint32_t mediumErrorCount = 0;
    uint32_t parityErrorCount = 0;
    uint32_t linkFailureCount = 0;
    uint32_t abortedCmdCount = 0;
    uint32_t smartWarningCount = 0;

protected:
    // The saved configuration's reader puts the settings a playback gives
    // the drive into it through its table of written attributes.
    friend class Adapter;
    // The size, health, cache, spare, position, pass-through and block-size
    // settings: what a refresh takes from another reading of the drive.
    void copySettings(const HardDrive& other);
    // The fields both copy constructors take from `other`.
    void copyDriveFields(const HardDrive& other);
    // True when the drive's controller has the flag set to 1.
    bool controllerHas(FeatureEnum flag) const;
    // The gaps of [0, size) between `chunks`, as new address-only chunks.
    std::vector<Chunk*> holesBetween(const std::vector<Chunk*>& chunks) const;
    void readOwnAttributes();
    std::string accessNameText() const;
    void readWrittenOnlyAttributes();
    void readSpareAssignments(const char* text);
    void readConnectorIDs(const char* text);
    void releasePlaceholders();
    // The assignment record of this drive for `logicalDrive` among
    // `chunks`; null when they hold none. A record read back from a user
    // configuration, which saves only its place, is made the whole record
    // (`record`'s type, extent and links).
    Chunk* spareRecord(const std::vector<Chunk*>& chunks, const LogicalDrive* logicalDrive,
                       const Chunk& record) const;

    std::vector<Chunk*> chunkVector;
    std::vector<LogicalDrive*> assignedLogicalDrives;
    FreeSpaceVector freeSpace;
    char hardDriveAccessName[AccessNameSize] = {};
    unsigned long long size = 0;
    bool pfaError = false;
    EnumHardDriveCacheMode writeCacheEnable = static_cast<EnumHardDriveCacheMode>(4);
    bool writeCacheEnableSupported = false;
    bool selfTestSupported = false;
    bool OSPartitionInfo = false;
    bool pfaSupported = false;
    EnumSpareType spareType = SPARE_NONE;
    uint64_t enclosureID = UnsetId;
    uint64_t slotID = UnsetId;
    uint64_t connectorID = UnsetId;
    // The logicalDriveIDs this drive is a dedicated spare for, in order.
    std::vector<int32_t> spareList;
    std::vector<int32_t> connectorIDVec;
    std::string connectorName = NotApplicableText;
    std::vector<Array*> assignedArrays;
    // The placeholders of the two assignment lists that the XML reader made
    // and the drive owns.
    std::vector<LogicalDrive*> placeholderLogicalDrives;
    std::vector<Array*> placeholderArrays;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool HardDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "HardDrive") || PhysicalDevice::isInstanceOf(name);
}
