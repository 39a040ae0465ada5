// Flushes the controller's cache, or disables it, with one Flush/Disable
// Cache command. Offered only on a controller that reports a cache board.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteFlushDisableCache : public Schema::VisitorArrayController,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlushDisableCache() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_VALUE_CACHE_FLAG_DISABLE" disables the cache; any other flag
    // text flushes it. Without "ATTR_NAME_CACHE_FLAG", or on a controller
    // without a cache board, nothing is sent.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The two flags, flush the default, neither current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
