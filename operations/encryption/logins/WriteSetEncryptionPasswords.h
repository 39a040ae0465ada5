// Sets a password of a controller's data encryption: the first
// crypto-officer password (no login needed while none is set), a logged-in
// role's own password, or the user's password by the logged-in crypto
// officer. The new password must pass the password rules before anything
// is sent; the controller receives one set-password request carrying the
// acting role and its login's password. A role that changed its own
// password is logged in again with the new one. The new password is taken
// out of the arguments at once, never logged, returned or published, and
// the visit's copy is wiped on every path.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionPasswords : public Schema::VisitorArrayController,
                                    public Core::DeviceOperation,
                                    public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionPasswords() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_NEW_PASSWORD", and "ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE"
    // ("ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO" or "..._USER"),
    // required unless the user is logged in.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // By the login: the user is offered only the new password; otherwise
    // the roles to change (the user's only to a logged-in crypto officer
    // of a controller whose crypto-officer password is set) and the new
    // password of 8 to 16 characters.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
