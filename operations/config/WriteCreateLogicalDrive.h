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

#include "common/CopyPtr.h"
#include "common/List.h"
#include "core/CapabilityPublisher.h"
#include "core/DeviceOperation.h"
#include "operations/config/ConfigCommand.h"
#include "schema/Array.h"
#include "schema/LogicalDriveRecords.h"

#include <cstdint>
#include <string>

class Encryption;

namespace Operations {

class WriteCreateLogicalDrive : public Schema::VisitorArray,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public ConfigMod::Command {
public:
    using Record = Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>;
    using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

    static constexpr unsigned long long MINIMUM_BLOCKS_32 = 32640;
    static constexpr unsigned long long MINIMUM_BLOCKS_63 = 32130;
    static constexpr unsigned char HEADS = 255;
    static constexpr unsigned char DEFAULT_SECTORS = 32;
    static constexpr unsigned short DEFAULT_MAX_LOGICAL_VOLUMES = 32;
    static constexpr std::size_t LABEL_LENGTH = 64;
    // The refusal SetupVolumeSize gives for a sectors argument other than
    // 32 or 63: an invalid argument rather than a failure reason.
    static constexpr const char* InvalidSectors = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";

    WriteCreateLogicalDrive() : Core::DeviceOperation(7) {}
    ~WriteCreateLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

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

protected:
    // Steps from the choice of numbers to the last volume written, the
    // encryption checks done.
    // The history copy is filled once the last volume is written.
    void createVolumes(Schema::Array& array, const Common::shared_ptr<Core::Device>& storage,
                       Common::shared_ptr<Core::Device>& controller, Encryption& encryption, unsigned short blockSize,
                       bool plaintext, Core::OperationReturn& result, WriteCreateLogicalDrive& history);
    // Fills the history copy from the arguments of this creation.
    void recordHistory(WriteCreateLogicalDrive& history, const Core::Device& array, const Core::Device& controller,
                       unsigned short number) const;
    // Removes every argument of that name.
    void takeOutArguments(const std::string& name);

    // Set for an SSD caching drive (hidden, fixed stripe and sectors).
    bool m_bCachingLogicalDrive = false;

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
