// Makes an array controller the platform's first boot controller: its
// place in the platform's controller order (found by PCI slot and
// subsystem identity, added when missing) is moved to the front. Offered
// only with offline support on and where the platform has legacy ROM
// variables (so not on UEFI systems). Nothing is sent to the controller.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetBootController : public Schema::VisitorArrayController,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetBootController() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // A slot outside 0 to 255 is refused as an invalid "ATTR_NAME_SLOT"
    // (the order keeps slots in one byte; a cut number could name another
    // controller's place).
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
