// Downloads new firmware into the intelligent carrier a physical drive sits
// in: the whole image goes in one flash download to the drive's array
// controller, naming the drive by its device number.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteFlashDriveTovler : public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashDriveTovler() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The image held under "ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_BUFFER_SIZE"
    // bytes of it (1 to 65535). A drive without an array controller, or one
    // the filter refuses, is sent nothing.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The firmware file a user interface asks for.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller's firmware family and the carrier's authentication;
    // the controller's status is not consulted.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
