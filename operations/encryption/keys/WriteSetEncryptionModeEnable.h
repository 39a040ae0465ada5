// Turns a controller's data encryption on or off, naming its master key
// while turning it on when the caller gives one. The mode sent keeps the
// controller's key mode (local or key manager) and its plaintext-volume
// setting, with automatic conversion off. Offered to a logged-in role with
// the mode right while no logical drive is being re-keyed or encoded, no
// boot password is set and, with encryption on, no logical drive is
// encrypted (unless offline support is on).
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionModeEnable : public Schema::VisitorArrayController,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionModeEnable() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_ENABLED" is "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"
    // or "..._FALSE"; "ATTR_NAME_KEK_NAME" is read only when turning on.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // On or off, the current state marked; on turning on, the master-key
    // name (8 to 64 bytes) when the controller has none for its key mode.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
