// Tells the controller to mark one of its physical drives failed. The
// request goes to the controller (through the drive's forwarding
// transport) and names the drive only in its data: 512 bytes, the drive's
// number in the first two, least significant byte first, zeros after.
// Every drive where the operation is enabled offers it.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteFailPhysicalDrive : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteFailPhysicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

} // namespace Operations
