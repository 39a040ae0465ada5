// Switches a controller's performance monitoring on (Start Controller
// Performance Monitoring, A7h) or off (Stop, A9h), commands without data.
// Offered on controllers of the BMIC firmware families that have a
// logical drive. A start the controller refuses as illegal with additional
// sense 20h means monitoring runs already, and says so in the failure.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetPMSState : public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetPMSState() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Enabled then disabled, neither default nor current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
