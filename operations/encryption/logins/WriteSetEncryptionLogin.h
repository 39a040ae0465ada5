// Logs the caller in to a controller's data encryption as the crypto
// officer or the user. The controller judges the password; on success the
// login table keeps it (at most 16 bytes) for the other encryption
// operations, and the controller's login status names the role. Offered
// while nobody holds a live login on a controller whose crypto-officer
// password is set, unless both roles have spent their login attempts. The
// password is taken out of the arguments at once, never logged, returned
// or published, and the visit's copy is wiped on every path.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionLogin : public Schema::VisitorArrayController,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionLogin() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_MYROLE" ("ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO"
    // or "..._USER") and "ATTR_NAME_CURRENT_PASSWORD".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The roles (the user only once its password is set) and the password
    // of 8 to 16 characters.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
