// The state of the controller's identify (blink) maintenance, read on
// request: how long the running identification was asked for, how much of
// it has passed, and how many devices are identifying. The answer goes into
// the operation's return, not onto the controller.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class ReadDeviceLEDInfo : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadDeviceLEDInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Sends Sense Maintenance past the command cache; the durations are the
    // controller's own unit.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override { return "OPERATION_READ_DEVICE_LED_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

} // namespace Operations
