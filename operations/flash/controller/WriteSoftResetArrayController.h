// Asks an array controller for a soft reset (BMIC 40h, no data). A
// controller that resets may never answer, so the operation reports
// success whatever the command gives; the next discovery tells the
// controller's state. Offered on every controller.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSoftResetArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteSoftResetArrayController() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

} // namespace Operations
