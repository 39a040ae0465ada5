// Makes the identification LEDs of physical drives blink: every drive of a
// controller, the data and spare drives of an array, the drives of a
// logical drive's array (its spares too unless it is RAID 0), one drive,
// the drives installed in a drive cage or in every cage of an enclosure.
// The controller does the blinking: its maintenance record is read, the
// blinking flag of each chosen drive set (or, for a stop, cleared) with a
// duration, and the record written back.
//
// Arguments: "ATTR_NAME_BLINK_INTERVAL", seconds as decimal text (the first
// one held is read; a text without digits reads as 0, which stops), and
// "ATTR_NAME_CONCATENATE": "ATTR_VALUE_CONCATENATE_TRUE" adds to (or, to
// stop, takes away from) the drives already blinking, anything else
// replaces them. On a controller whose ports switch one by one between
// RAID and HBA mode, drives on HBA-mode ports are left out.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/drivemaps/DriveMap.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/enclosures/StorageEnclosure.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteDeviceBlink() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteDeviceBlink() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    // A logical drive with no array above it fails without a request.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    // The interval (0 to 86400 seconds, default 0) and the concatenation
    // switch; the same for every device.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Sense Maintenance, the flags of `drives` changed, Set Maintenance.
    // A controller of more than 128 drives whose record gives no place for
    // the longer flag list fails without the write.
    Core::OperationReturn blinkDevices(BMICDevice& transport, const PhysicalDriveMap& drives);
    // `input` without the drives on HBA-mode ports of a mixed-mode
    // controller above `device`; `output` gets a map of the standard size.
    static void FilterDriveMapForMixedMode(const Core::Device& device, const PhysicalDriveMap& input,
                                           PhysicalDriveMap& output, BMICDevice& transport);

private:
    // `chosen` through the mixed-mode filter, then blinked.
    Core::OperationReturn blinkOutsideHbaPorts(const Core::Device& device, BMICDevice& transport,
                                               const PhysicalDriveMap& chosen);
};

} // namespace Operations
