// Turns the skipping of a controller's boot-time controller password on
// or off. The controller offers this through its local master-key cache:
// bit 1 of the cache's control flags is set or cleared and the cache
// settings are sent back with the retry attempts and interval as sensed.
// Offered in remote key mode with encryption on, the controller password
// set and a local key cache that is supported, enabled, retries at least
// once and can persist, to a live login whose role may change the cache.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionControllerPasswordSkip : public Schema::VisitorArrayController,
                                                 public Core::DeviceOperation,
                                                 public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionControllerPasswordSkip() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD" TRUE or FALSE is
    // required (missing or other: "ATTR_VALUE_STATUS_ARGUMENT_INVALID").
    // Reads the cache first; asks the login and the filter again before
    // the set.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The switch, its current value from the controller's attributes.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
