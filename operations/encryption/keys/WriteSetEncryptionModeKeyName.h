// Names the controller's master key: its local key name when the
// controller keeps its keys, else through the key manager once that is
// found usable. Offered to a live login whose role may set the master key,
// while no encrypted logical drive misses its key.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionModeKeyName : public Schema::VisitorArrayController,
                                      public Core::DeviceOperation,
                                      public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionModeKeyName() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the filter again first (login, time-out and right among its
    // steps) and sends nothing where it refuses; "ATTR_NAME_KEK_NAME" is
    // required.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The name: at most 64 bytes, at least 10 in local key mode, else 1.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
