// The framework node of one logical drive (a RAID volume) of a controller.
// BMIC commands addressed to it go up to the controller; SCSI commands and
// block reads and writes of the volume go through the operating system's
// handle of the logical drive. Everything else it knows lives in its
// attributes. The static members translate codes of the controller's
// logical-drive records and check drive counts per RAID level.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BMICForwardDevice.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/cache/ConcreteTransports.h"

#include <ctime>
#include <string>

namespace Schema {

class LogicalDrive;

class VisitorLogicalDrive {
public:
    virtual ~VisitorLogicalDrive() = default;
    virtual Core::OperationReturn visit(LogicalDrive& drive) = 0;
};

class LogicalDrive
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, LogicalDrive>,
      public BMICForwardDevice,
      public ConcreteSCSIDevice,
      public ConcreteLogicalIODevice,
      public DeviceOperationRegistry<LogicalDrive> {
public:
    // Publishes the type and "ATTR_NAME_DRIVE_NUMBER".
    LogicalDrive(const unsigned short& number, const std::string& handle);
    LogicalDrive(const LogicalDrive& other) = default;
    ~LogicalDrive() override = default;

    // The drive's handle (both transports hold the same text).
    using ConcreteSCSIDevice::handle;

    // "ATTR_NAME_DRIVE_NUMBER" read as a number; 0 when absent.
    unsigned short logicalDriveNumber() const;
    // "ATTR_NAME_BLOCK_SIZE" read as a number; 512 when absent.
    unsigned short logicalDriveBlockSize() const;
    // Appends a state to the list in "ATTR_NAME_STATE" (a value that is not
    // a list is dropped first); no duplicate test.
    void AddState(const std::string& state);
    // False for the statuses that rule out configuration changes.
    static bool IsStatusOK(LogicalDrive* drive);
    // The first storage volume associated with the drive is in use, or its
    // use cannot be known (no mount table could be read).
    bool isLogicalDriveInUse() const;
    // The first storage volume's use cannot be known (no mount table could
    // be read): the drive counts as in use, refused for that reason.
    bool isLogicalDriveUseUnknown() const;
    // Whether `other` is the other half of a split mirror with this drive,
    // still alike enough to be joined again, judged from the published
    // attributes of both drives and of their array controller.
    bool isSplitMirrorSibling(Common::shared_ptr<Core::Device> controller, const LogicalDrive& other) const;
    // The status text of a logical-drive status reply; "unknown" for a
    // reply too short to hold the status byte.
    static std::string volumeStatus(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status);

    // Code-to-text maps of logical-drive records.
    static std::string expandFailureReason(const unsigned char& code);
    static std::string dataDistributionMode(const unsigned char& code);
    // The RAID level of a fault-tolerance mode, distribution mode and count
    // of drives consumed for fault tolerance; empty when none fits.
    static std::string faultTolerance(const unsigned char& mode, const unsigned char& distribution,
                                      const unsigned short& consumed);
    static std::string transformationCapabilityStatus(const unsigned char& code);
    // Whether `drives` drives suit the RAID level `level`; `dataDrives`
    // gets the data-drive count by the level's rule (for RAID 50 and 60 and
    // the levels never valid, only when the count is valid).
    static bool isDriveCountValidFor(const std::string& level, const unsigned short& drives,
                                     const unsigned char& parityGroups, unsigned short& dataDrives);

    // --- Sizing and data offsets of new logical drives.
    static constexpr unsigned long long MAX_BOOT_BOUNDARY_32 = 534765600ull;   // 32 x 255 x 65535
    static constexpr unsigned long long MAX_BOOT_BOUNDARY_63 = 1052819775ull;  // 63 x 255 x 65535
    static constexpr unsigned short MAX_CYLINDERS = 65535;
    static constexpr unsigned long long MAX_LOGICAL_DRIVE_BOUNDARY = 0xFFFFFFFFull;
    // The largest user size in blocks that `freeBlocks` over `drives`
    // drives allow with stripe depth `stripeDepth` and `dataDrives` data
    // drives, aligned and capped for the legacy geometry. False, with 0,
    // when the drive count or stripe depth is 0.
    static bool MaxUserSize(const bool& over2TiB, const bool& bootBoundaryRule, const bool& capAt2G,
                            const unsigned long long& freeBlocks, const unsigned char& sectors,
                            const unsigned short& stripeDepth, const unsigned short& drives,
                            const unsigned short& dataDrives, unsigned long long& userSize,
                            const bool& clampToBootBoundary);
    // The larger RAID 4/5 and RAID 6 stripe size of the device's controller;
    // 512 when neither is known.
    static unsigned short maxStripeAlignment(Common::shared_ptr<Core::Device> device, const unsigned short& unused);
    // The record's data offset or blocks per drive need the controller's
    // support for drives over 2 TiB; false also for a record that
    // greaterThan2TiBRequirement refuses.
    static bool isGreaterThan2TiBPDDriveRequired(BMICDevice& transport,
                                                 const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    // The same answer in `required`; false for a record that cannot be
    // judged: a drive map beyond the record, an unnamed RAID mode, a drive
    // count without data drives, or a stripe depth of 0.
    static bool greaterThan2TiBRequirement(BMICDevice& transport,
                                           const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config, bool& required);
    // The record's data offset and blocks per drive, the 64-bit ones when
    // the controller above `device` supports large drives.
    static void ReadDataOffsetAndBlocksPerDrive(Core::Device& device,
                                                const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                                unsigned long long& offset, unsigned long long& blocksPerDrive);
    // Writes the data offset; false, with the record unchanged, for an
    // offset above 0xFFFFFFFF on a controller without large-drive support.
    static bool SetDataOffset(Core::Device& device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                              const unsigned long long& offset);
    // Fills the geometry table and its checksum.
    static void SetDriveParameterTable(_DRIVE_PARAM_TABLE& table, const unsigned char& heads,
                                       const unsigned char& sectors, const unsigned short& cylinders);

    // --- Stamping, signatures and partition tables.
    // Sets the version fields of a record about to be written; false, with
    // the record unchanged, when its version rests on a record that
    // greaterThan2TiBRequirement refuses.
    static bool Stamp(Common::shared_ptr<Core::Device> controller, BMICDevice& transport,
                      Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    // A signature from the local time and the low 6 bits of `value`.
    static unsigned int GenerateSignature(const unsigned short& value);
    static unsigned int GenerateSignature(const unsigned short& value, const std::tm& local);
    // The packed local date and time of a split-mirror backup.
    static void GenerateBackupTimestamp(unsigned int& stamp);
    static void GenerateBackupTimestamp(unsigned int& stamp, const std::tm& local);
    // Puts the record's signature into the disk signature of logical drive
    // `number`'s master boot record when that is zero, through BMIC block
    // reads and writes of block 0.
    static void SetMBRSignatureIfZero(BMICDevice& transport, unsigned short number, bool lengthAsCount,
                                      const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    // Block 0 of the volume carries the boot signature 0x55 0xAA.
    static bool HasMBR(LogicalDrive& drive);
    // 0x55 0xAA becomes 0xDE 0xAD; true when the block was changed.
    static bool DeleteMBR(LogicalDrive& drive);
    // 0xDE 0xAD becomes 0x55 0xAA; true when the block was changed.
    static bool RestoreMBR(LogicalDrive& drive);
    // The GUID partition table headers DeleteGPT invalidated.
    struct SpoiledGPT {
        bool primary = false;
        bool backup = false;
        unsigned long long backupBlock = 0;
    };
    // Invalidates the primary header and the backup header it names.
    static SpoiledGPT DeleteGPT(LogicalDrive& drive);
    // Puts back the signatures of the headers DeleteGPT invalidated; true
    // when every one of them was written back (none to restore is true).
    static bool RestoreGPT(LogicalDrive& drive, const SpoiledGPT& spoiled);

    // --- Deletion.
    // Deletes the logical drives at or below `device` (a logical drive, an
    // array or a controller) in the controller's order, with their caching
    // pairs, partition tables and boot entries; the first failure ends it.
    static Core::OperationReturn deleteLuns(Core::Device& device, BMICDevice& transport, bool forcedCacheDestroy,
                                            bool cachingHandled);
    // Takes one logical drive out of the controller's configuration.
    static Core::OperationReturn bmicDelete(LogicalDrive& drive);

    // The storage system's key text, ",LD:" and the drive number text.
    std::string toStringImpl() const override;
    // Another logical drive (by its type attribute) with the same drive
    // number text.
    bool operator==(const Core::Device& other) const override;
    // Logical drives are collected by kind below their controller
    // (schema/search/LogicalDrivesBelow).
    bool isShapeTracked() const override { return true; }
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
