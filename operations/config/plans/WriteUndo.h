// Reverts the most recent configuration change recorded for a controller
// and not yet reverted. Offered only while the controller has one; its
// capability shows the description of that change.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteUndo : public Schema::VisitorArrayController,
                  public Core::DeviceOperation,
                  public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteUndo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_VALUE_STATUS_FAILED" when nothing was reverted.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // "ATTR_NAME_UNDO_COMMAND" with the next change's description, neither
    // default nor current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override { return "OPERATION_WRITE_UNDO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Applies again the change most recently reverted on a controller.
class WriteRedo : public Schema::VisitorArrayController,
                  public Core::DeviceOperation,
                  public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteRedo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_VALUE_STATUS_FAILED" when nothing was applied.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // An empty capability.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override { return "OPERATION_WRITE_REDO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
