// Switches the volatile data keys of encrypted units on or off: of one
// logical drive, of chosen logical drives of an array, or of one physical
// drive; for logical drives a key backup may be asked with switching them
// on. Each change is one drive-features request to the controller, under
// the live encryption login.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteSetEncryptionDriveOptions : public Schema::VisitorLogicalDrive,
                                       public Schema::VisitorArray,
                                       public Schema::VisitorPhysicalDrive,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionDriveOptions() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Each visit asks the filter again first and sends nothing where it
    // refuses. "ATTR_NAME_VOLATILE_KEY" must be its TRUE or FALSE value;
    // TRUE with "ATTR_NAME_VOLATILE_KEY_ACTION" "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP"
    // asks for the key backup too.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The same for each logical drive named by an "ATTR_NAME_UNIQUE_ID"
    // entry, in the entries' order until a request fails. An id naming no
    // logical drive is passed over; one naming a logical drive whose keys
    // cannot be changed now is refused before anything is sent.
    Core::OperationReturn visit(Schema::Array& array) override;
    // TRUE switches the drive's volatile keys on, any other value off.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The whole availability filter, for any of the three device kinds.
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> device);
    // The physical drive's own tests, given its controller; a fresh answer.
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> physicalDrive,
                                                  Common::shared_ptr<Core::Device> controller);
    // The logical drive's own tests, run on `result` only while it is
    // available: encrypted, not a caching drive, no volatile-key action
    // running, and OK or waiting for its key.
    static void CheckLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive, Core::FilterReturn& result);
};

} // namespace Operations
