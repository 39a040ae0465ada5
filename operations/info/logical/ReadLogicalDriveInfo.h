// The logical-drive information read: in the top-down pass it senses a
// logical drive's configuration, status, erase progress and surface status
// and publishes through its publishers the drive's general attributes,
// size and stripe, caching and acceleration, status and spares, and
// surface analysis; in the bottom-up pass it publishes the drive's type
// (data, cache or a split-mirror role). In both it marks the controller's
// boot volume.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/drivemaps/DriveMap.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicTraits.h"
#include "common/bytes/WireBytes.h"

#include <string>

using _SURFACE_STATUS = SenseSurfaceStatusTrait::Payload;

namespace Operations {

class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    using Config = Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>;
    using Status = Common::copy_ptr<_LOGICAL_DRIVE_STATUS>;
    using Surface = Common::copy_ptr<_SURFACE_STATUS>;

    ReadLogicalDriveInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override { return "OPERATION_READ_LOGICAL_DRIVE_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // From the configuration answer, in the order the visit calls them.
    static void publishGeneralInfo(Schema::LogicalDrive& drive, const Config& config);
    static void publishSizeInfo(Schema::LogicalDrive& drive, const Config& config);
    // The controller's cache configuration status the run already had is
    // taken from `senses`.
    static void publishAcceleratorInfo(Schema::LogicalDrive& drive, const Config& config,
                                       const EnumerationSenses& senses = EnumerationSenses());
    static void publishStripeInfo(Schema::LogicalDrive& drive, const Config& config);
    // From the status answer.
    static void publishStatusInfo(Schema::LogicalDrive& drive, const Status& status);
    static void publishSpareInfo(Schema::LogicalDrive& drive, const Status& status);
    // From the surface status answer.
    static void publishSurfaceInfo(Schema::LogicalDrive& drive, const Surface& surface);
    // Marks physical drive `rebuilding` below `storageSystem` as rebuilding
    // and the OK drives of `replacements` as waiting for their rebuild.
    static void publishPhysDriveRebuildingInfo(Common::shared_ptr<Core::Device> storageSystem,
                                               unsigned short rebuilding, const PhysicalDriveMap& replacements);
    // The bottom-up pass: data, cache or a split-mirror role. The drive's
    // configuration the running re-enumeration already had is taken from
    // `senses`.
    static void publishLogicalDriveType(Schema::LogicalDrive& drive,
                                        const EnumerationSenses& senses = EnumerationSenses());

    // The erase attributes of the drive from the erase-progress answer.
    static void publishEraseState(Schema::LogicalDrive& drive, const Common::WireBytes& eraseState);
    // `controller` is the array controller above the drive (null: none).
    static void publishBootTarget(Schema::LogicalDrive& drive, const Core::Device* controller);
};

} // namespace Operations
