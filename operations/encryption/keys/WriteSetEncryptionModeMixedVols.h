// Allows plaintext volumes beside encrypted ones on a controller, or stops
// allowing them: the whole encryption mode is written again, its key mode
// and encryption switch as the controller reports them and auto-convert
// off. Offered to a live login whose role may set the mode.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionModeMixedVols : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionModeMixedVols() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the filter again first (login, time-out and right among its
    // steps) and sends nothing where it refuses. Mixed volumes are on only
    // for "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"; any other
    // value turns them off.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // TRUE or FALSE, the present state marked current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
