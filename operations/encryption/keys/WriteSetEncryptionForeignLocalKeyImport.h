// Gives a controller that keeps its keys locally the name of a foreign
// local master key, for logical drives that wait for their keys (moved
// from another controller, say). Offered in local key mode while a logical
// drive waits for a key that is not volatile, to a role that may import
// the key, on a controller not set up in one-button mode nor locked.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionForeignLocalKeyImport : public Schema::VisitorArrayController,
                                                public Core::DeviceOperation,
                                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionForeignLocalKeyImport() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_KEK_NAME" is required and taken out of the arguments at
    // once; at most its first 32 bytes are sent, neither trimmed nor
    // tested for length. Needs a live login; asks the filter again before
    // the request.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The name of 8 to 64 bytes, advertised only.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
