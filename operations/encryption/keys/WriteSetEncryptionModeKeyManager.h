// Chooses where a controller's master key comes from: local key
// management under a local key name, or a remote key manager that serves
// the key named by the remote key name. The key name of the chosen mode is
// set first when given (required while that mode has none), a remote one
// awaited until the controller has retrieved the key; the mode request
// follows only when the key mode changes. Offered to a live login of a
// role with the mode right while no logical drive is being re-keyed or
// encoded or has lost its key; the visit asks that again before anything
// is sent. The key name is taken out of the arguments at once, never
// logged, returned or published, and the visit's copy is wiped.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionModeKeyManager : public Schema::VisitorArrayController,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionModeKeyManager() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED" ("..._TRUE" local,
    // "..._FALSE" the key manager), required; "ATTR_NAME_KEK_NAME".
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The two key modes, the present one current, each with its key name
    // (10 to 64 characters locally, 1 to 64 remotely).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
