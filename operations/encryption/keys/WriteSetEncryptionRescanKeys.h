// Asks a controller whose keys a key manager holds to rescan its
// encryption keys. Offered while encryption is on and the controller's
// standalone (local key) mode is reported off. The request carries no
// password: nobody needs to be logged in.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionRescanKeys : public Schema::VisitorArrayController,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionRescanKeys() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the filter again, then sends the one key-rescan request.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // No argument.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
