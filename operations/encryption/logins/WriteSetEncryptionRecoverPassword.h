// Replaces a forgotten crypto-officer password with the answer to the
// recovery question stored on the controller: the controller checks the
// answer and takes the new password, and the crypto officer is then logged
// in with it. Offered while nobody holds a live login on a controller with
// a crypto-officer password and recovery parameters, and the crypto
// officer has login attempts left. The answer and the new password are
// taken out of the arguments at once, never logged, returned or
// published, and the visit's copies are wiped on every path.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionRecoverPassword : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation,
                                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionRecoverPassword() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_NEW_PASSWORD" and "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER",
    // both required; the controller alone judges them.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The answer (16 to 64 characters) and the new password (8 to 16).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
