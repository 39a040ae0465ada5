// The discovery of a controller's physical drives. One pass reads the
// controller's configuration in bulk (one identify, a sense per bus for the
// boxes, two or three senses per logical drive) and sends nothing to the
// drives: each drive's type (data, spare, unassigned, in HBA mode, of a
// bare array) follows from bitmap arithmetic on the answers. A drive in a
// box on one of the controller's buses is created under its drive cage,
// every other drive under the controller.
#pragma once

#include "common/containers/CopyPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/drivemaps/DriveMap.h"

#include <string>

namespace Operations {

class DiscoverPhysicalDrive : public Core::DeviceOperation,
                              public Schema::VisitorArrayController,
                              public Schema::VisitorDriveCage {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_PHYSICAL_DRIVES;

    DiscoverPhysicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverPhysicalDrive() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    // Success, or the status of the first command that failed (then no
    // drive is created).
    Core::OperationReturn discover(Core::Device& device, BMICDevice& bmic);
    // Adds the data, original-configuration, spare and active-spare drives of
    // every configured logical drive; a failing command ends the scan with
    // its status in `result`. Senses the running re-enumeration already had
    // are taken from `senses`.
    static void DiscoverDataAndSpareDrives(BMICDevice& bmic, const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                           PhysicalDriveMap& data, PhysicalDriveMap& transient,
                                           PhysicalDriveMap& spare, PhysicalDriveMap& activeSpare,
                                           Core::OperationReturn& result,
                                           const EnumerationSenses& senses = EnumerationSenses());

    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
