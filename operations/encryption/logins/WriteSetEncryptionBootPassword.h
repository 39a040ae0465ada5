// Sets or changes a controller's encryption boot password, without which
// the controller stays locked at boot. Offered to a live login of a role
// with the boot-password right while encryption is on and the boot
// password is not suspended; the visit asks the login and the filter
// again before the one request is sent. The password is taken out of the
// arguments at once, never logged, returned or published, and the visit's
// copy is wiped on every path.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionBootPassword : public Schema::VisitorArrayController,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionBootPassword() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_NEW_PASSWORD", required; the controller alone judges it.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The new password of 8 to 32 characters.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
