// Asks a controller to inject a fault into itself, a lockup or an endless
// loop, after a time and then again at an interval, with one Inject Fault
// command. A test facility: the result is success whatever the command
// gave, as an injected lockup may stop the controller answering.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetInjectFault : public Schema::VisitorArrayController,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetInjectFault() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Every argument is optional: a lockup one time unit from now, not
    // repeated, unless told otherwise.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The two times (open ranges from 1 and 0) and the two fault types,
    // the lockup the default.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered on every controller.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
