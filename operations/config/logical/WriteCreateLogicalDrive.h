// Creates one or several logical drives on an array's free space: picks the
// lowest unused logical-drive numbers, fills the logical-drive
// configuration record from the sensed template and the arguments (RAID
// level, parity, geometry, size, offset, alignment, drive maps, spares)
// and writes it once per volume, then labels the drives and puts a disk
// signature into a blank master boot record. The member functions that
// fill the record are public so that the capability and the filters can
// ask the same questions.
//
// Every creation is recorded in the controller's configuration history: a
// second object of the class, holding only identifiers, the number made
// and the arguments used, whose Undo deletes that drive and whose Redo
// creates it again.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/config/module/ConfigCommand.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/logical/SetSSDCacheConfigCreate.h"

#include <cstdint>
#include <string>
#include <vector>

class Encryption;

namespace Operations {

class WriteCreateLogicalDrive : public Schema::VisitorArray,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public ConfigMod::Command {
public:
    using Core::DeviceOperation::visit;
    using Record = Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>;
    using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

    static constexpr unsigned long long MINIMUM_BLOCKS_32 = 32640;
    static constexpr unsigned long long MINIMUM_BLOCKS_63 = 32130;
    static constexpr unsigned char HEADS = 255;
    static constexpr unsigned char DEFAULT_SECTORS = 32;
    static constexpr unsigned short DEFAULT_MAX_LOGICAL_VOLUMES = 32;
    static constexpr unsigned int NAME_LENGTH_MAX = 64;
    static constexpr unsigned int NAME_LENGTH_MIN = 0;
    // Cache-line counts are bounded by the controller's table size.
    static constexpr unsigned short MAX_CACHE_LINES = 512;
    // The refusal SetupVolumeSize gives for a sectors argument other than
    // 32 or 63: an invalid argument rather than a failure reason.
    static constexpr const char* InvalidSectors = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";

    WriteCreateLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteCreateLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // Every argument the creation takes on `device` (an array) with the
    // values valid for it now.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // --- The history record.
    // Deletes the drive the record names (the last one the creation, or
    // the last Redo, made), without a history entry of its own.
    bool Undo() override;
    // Creates the drive again with the recorded arguments; the record then
    // names the number the new creation chose.
    bool Redo() override;
    // "Create Logical Drive " and the drive's number.
    std::string ToString() override;
    // Puts the new drives the operating system already shows into the tree
    // below `array` and records them in the array's map.
    void AddVolume(Schema::Array& array, LogicalDriveMap& created);

    // --- Filling the record.
    // Reads "ATTR_NAME_RAID" into `raidText` and writes the fault-tolerance
    // fields. False, with the record unchanged, for RAID 50 or 60 over a
    // drive count that their rule rejects.
    bool SetupRaidLevel(Schema::Array& array, Record& record, std::string& raidText);
    void SetupAdvancedParity(Record& record, std::string& raidText);
    void SetupParityInitializationMethod(Schema::Array& array, Record& record, const std::string& raidText);
    // The largest volume size in blocks for the arguments; 0 when the
    // level's rule gives no data drives.
    unsigned long long GetMaxSize(Schema::Array& array, Common::shared_ptr<Core::Device>& controller,
                                  std::string& raidText);
    // Checks the size and volume count and writes the geometry; false with
    // `reason` set (and the record unchanged) when refused.
    bool SetupVolumeSize(Record& record, Common::shared_ptr<Core::Device>& controller, unsigned short& volumes,
                         unsigned short existing, unsigned long long maxSize, std::string& reason);
    // Raises `offset` to the array's alignment (in bytes; below 512 bytes
    // the offset stays unrounded) and tells whether a volume of
    // `blocksPerDrive` still fits there.
    bool AlignLogicalDriveOffset(Schema::Array& array, unsigned long long& offset,
                                 const unsigned long long& blocksPerDrive, const unsigned int& alignment);
    // The `count` lowest numbers not used by the drives listed (sorted by
    // number), appended to `out`.
    void GetUnusedLogicalDriveNumbers(DeviceList& sortedDrives, Common::list<unsigned short>& out,
                                      unsigned short count);

    // --- Feature questions.
    bool IsSpareSupportedForRAIDLevel(Common::shared_ptr<Core::Device>& controller, const Record& record);
    bool IsRPIEnabled(const Record& record);
    bool IsRPISupportedForCurrentConfig(Schema::Array& array, Common::shared_ptr<Core::Device> controller);
    bool IsOPOSupported(Schema::Array& array, Common::shared_ptr<Core::Device> controller, bool& enabledByDefault);
    bool IsIOBypassDefaultForCurrentConfig(Common::shared_ptr<Core::Device> array,
                                           Common::shared_ptr<Core::Device> unused);

    // --- Commands around the record.
    // Labels logical drive `number` with "ATTR_NAME_LOGICAL_DRIVE_NAME".
    void SetupLogicalDriveName(Schema::Array& array, unsigned short number, Core::OperationReturn& result);
    // Drops the controller's boot entries that name a data drive of the
    // array; outcomes stay inside.
    void ClearPdrivesFromBootVolumeList(Common::shared_ptr<Core::Device> controller, Schema::Array& array,
                                        unsigned short unused);

    // --- The controller cache and SSD caching.
    // Fills the process-wide caching parameter table from the SSD caching
    // attributes of `device`'s array controller; nothing changes when
    // there is none.
    static void UpdateCachingInfo(Common::shared_ptr<Core::Device> device);
    // Limits of one algorithm under the table's controller.
    static unsigned short TembraLinesByAlgorithm(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long TembraVolumeSizePerCacheLine(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long TembraVolumeSizeBlocks(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long MaxDataVolumeSizePerCacheLine(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long MaxDataVolumeSizeBlocks(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    // Switches the controller cache on or off for new logical drive
    // `number` in the controller's cache-disabled map.
    void SetupControllerCache(Schema::Array& array, unsigned short number, Core::OperationReturn& result);
    // Checks the caching arguments and binds cache drive `cacheDrive` to
    // data drive `primary`; true when `result` is still a success.
    bool SetupCaching(Schema::Array& array, unsigned short primary, unsigned short cacheDrive, std::string& unused,
                      Core::OperationReturn& result);

protected:
    // One algorithm's parameters as the controller reports them.
    struct CachingRecord {
        uint16_t fixedHeaderSize;
        uint8_t bytesPerCacheLine;
        uint8_t dataVolumesPerCacheVolume;
        uint8_t dataVolumeSizeBits;
        uint8_t cacheVolumeSizeBits;
    };
    static constexpr std::size_t CachingSlots = 4;
    // The slot of an algorithm (or of a type number the controller reports).
    static std::size_t cachingSlot(unsigned int algorithm);
    // Whether the new drive keeps the controller cache.
    bool controllerCacheChoice() const;

    // The caching parameter table: shared by every controller of the
    // process, each UpdateCachingInfo replacing it.
    static inline CachingRecord m_cachingInfo[CachingSlots] = {};
    static inline uint32_t m_cachingMemoryAvailable = 0;
    static inline uint32_t m_cachingMemoryUsed = 0;
    static inline bool m_cachingDataInit = false;

    // Steps from the choice of numbers to the last volume written, the
    // encryption checks done.
    // The history copy is filled once the last volume is written.
    // `standing` gets the number of each volume written and read back that
    // the controller keeps, in the order made: on a failure, the volumes
    // made before it.
    void createVolumes(Schema::Array& array, const Common::shared_ptr<Core::Device>& storage,
                       Common::shared_ptr<Core::Device>& controller, Encryption& encryption, unsigned short blockSize,
                       bool plaintext, Core::OperationReturn& result, WriteCreateLogicalDrive& history,
                       std::vector<unsigned short>& standing);
    // A creation that failed after some of its volumes were made: the
    // result names them ("ATTR_NAME_DRIVE_NUMBER" the last, as a success
    // does, and "ATTR_NAME_CREATED_DRIVE_NUMBERS" all of them in the order
    // made), and each gets its own undo entry unless undo is skipped.
    void reportStanding(const Core::Device& array, const Core::Device& controller, const std::string& historyKey,
                        bool undoable, const std::vector<unsigned short>& standing,
                        Core::OperationReturn& result) const;
    // Binds the new caching drive `number` (written as `written`) to the
    // drive it caches, taking the new drive back when that fails; false
    // with `result` failed.
    bool bindCache(Schema::Array& array, const Common::shared_ptr<Core::Device>& controller, unsigned short number,
                   const Record& written, bool cacheOperationsUnsupported, Core::OperationReturn& result);
    // Fills the history copy from the arguments of this creation.
    void recordHistory(WriteCreateLogicalDrive& history, const Core::Device& array, const Core::Device& controller,
                       unsigned short number) const;

    // Set for an SSD caching drive (hidden, fixed stripe and sectors).
    bool m_bCachingLogicalDrive = false;
    // The data drive a caching drive caches: named by the unique identifier
    // in "ATTR_NAME_PRIMARY_LUN_TO_CACHE" when set, else by number.
    bool m_bPrimaryLunFromArgument = false;
    unsigned short m_wPrimaryLun = 0;

    // The history copy's record; empty in the instance that is performed.
    std::string m_controllerId;
    uint32_t m_logicalDriveNumber = 0;
    std::string m_redoControllerId;
    std::string m_arrayId;
    std::string m_volumeVisible;
    std::string m_raidLevel;
    std::string m_stripeSize;
    std::string m_sectors;
    std::string m_useableBlocks;
    std::string m_arrayAccelerator;
};

} // namespace Operations
