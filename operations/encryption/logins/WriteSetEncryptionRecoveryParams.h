// Stores the recovery question and answer of a controller's encryption
// setup, which the password recovery later asks for. Offered to a live
// login whose role may set them, on a controller not set up in one-button
// mode. The answer is a secret: it is taken out of the arguments at once
// and the copy kept for the request is wiped once it is sent.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionRecoveryParams : public Schema::VisitorArrayController,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionRecoveryParams() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION" of 16 to 256 bytes and
    // "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER" of 16 to 64, neither blank
    // once trimmed; both are sent as given, untrimmed. Asks the login and
    // the filter again before the set.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
