// Sets a controller's power mode (low, low automated or performant) with
// one Set Power Mode command carrying the mode's number. The controller
// offers it when it reports power modes in its identify answer; the modes
// it offers, and the one it runs in, are the capability's.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteSetPowerMode : public Schema::VisitorArrayController,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetPowerMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Without "ATTR_NAME_POWER_MODE" nothing is sent.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The supported modes, low automated the default and the operational
    // mode current; empty while no operational mode is published.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The mode number a power-mode text is sent as: 1 low, 2 low automated,
    // 4 performant, and 2 for any other text.
    static uint32_t modeNumber(const std::string& mode);
};

} // namespace Operations
