// The framework node of one logical drive (a RAID volume) of a controller.
// BMIC commands addressed to it go up to the controller; SCSI commands and
// block reads and writes of the volume go through the operating system's
// handle of the logical drive. Everything else it knows lives in its
// attributes. The static members translate codes of the controller's
// logical-drive records and check drive counts per RAID level.
#pragma once

#include "common/CloneableInherit.h"
#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/DeviceComposite.h"
#include "core/OperationRegistry.h"
#include "schema/ControllerRecords.h"
#include "transport/BMICForwardDevice.h"
#include "transport/ConcreteTransports.h"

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
    // The first storage volume associated with the drive is in use.
    bool isLogicalDriveInUse() const;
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

    // The storage system's key text, ",LD:" and the drive number text.
    std::string toStringImpl() const override;
    // Another logical drive (by its type attribute) with the same drive
    // number text.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
