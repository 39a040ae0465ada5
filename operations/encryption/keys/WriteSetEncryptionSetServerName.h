// Names the key-management server a controller takes its keys from: the
// name's first 64 bytes, sent without a login. Offered on a controller that
// supports encryption and has not failed its self-test; once a
// crypto-officer password is set, only to a role (or, with nobody logged
// in, the anonymous entry) that the role table grants the server right. A
// controller without that password, where nobody can log in yet, keeps it
// offered so that a first remote setup can name its server.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionSetServerName : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionSetServerName() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_SERVER_NAME" is the name; a longer one is cut
    // to 64 bytes.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The name, at most 64 bytes.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
