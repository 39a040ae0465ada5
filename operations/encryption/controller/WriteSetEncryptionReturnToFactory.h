// Returns a controller's data encryption to its factory state. No login is
// needed and none is sent; while encrypted logical drives exist the
// operation is offered only with offline support, never in one-button
// mode, and asks for the master key name. After a success every
// encryption login of the process is ended. The key name is taken out of
// the arguments at once, never logged, returned or published, and the
// visit's copy is wiped.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionReturnToFactory : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation,
                                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionReturnToFactory() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_KEK_NAME", optional. A refused request with a key name
    // also carries "ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The key name (8 to 64 characters) while an encrypted logical drive
    // exists; nothing otherwise.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
