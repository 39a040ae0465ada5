// Erases configuration with the controller's Clear Controller Configuration
// command: on a controller its whole configuration, on a physical drive the
// configuration the controller keeps on that drive, the drive named in the
// request. The request always goes to the controller (a drive's transport
// forwards to it).
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteClearControllerConfigBMIC : public Schema::VisitorArrayController,
                                       public Schema::VisitorPhysicalDrive,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteClearControllerConfigBMIC() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Action 1: the controller's configuration.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Action 2 for the drive's number.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // No arguments: an empty capability.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
