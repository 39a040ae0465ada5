// Suspends a controller's encryption boot password, or resumes a suspended
// one. Offered to a logged-in role with the suspend-and-resume right on a
// controller that has a boot password and is not locked for want of it;
// the one action that applies now is the capability's only value.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionEnableBootPassword : public Schema::VisitorArrayController,
                                             public Core::DeviceOperation,
                                             public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionEnableBootPassword() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION" is the action the
    // capability offers: resume while the password is suspended, else
    // suspend.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
