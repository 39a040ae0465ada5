// Names a controller's master key (its key-encryption key): in local key
// mode the local master key name, in remote key mode the key the
// controller is to fetch from its key manager, waiting until it has it.
// Offered to a live login whose role may set the master key, on a
// controller not set up in one-button mode nor locked, unless its logical
// drives show encrypted volumes it cannot serve.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionKEK : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionKEK() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_KEK_NAME" is required and taken out of the arguments at
    // once; the field it is sent in cuts it (32 bytes of a local name, 64
    // of a remote one). Asks the login and the filter again before the set.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The name's bounds by key mode (one identify read): 10 to 64 bytes in
    // local key mode, 1 to 64 in remote key mode.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's refusal, a missing or expired login naming the
    // encryption time-out as its failure reason, as the visit does.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;
};

} // namespace Operations
