// The operation on the root device that sets the storage module's
// capability switches (GlobalCapabilityMaskClass), one argument per switch.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteSetCapabilityMask : public Schema::VisitorModRoot,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetCapabilityMask() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Applies the absolute arguments in the order set, each naming one
    // switch with its enable or disable value. The first argument that is
    // not absolute, names no switch or carries another value stops the run
    // with "ATTR_VALUE_STATUS_ARGUMENT_INVALID"; earlier ones keep their
    // effect.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // Every switch with both values, the current one marked; built anew from
    // the switches at every call, whatever the device.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Always available.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
