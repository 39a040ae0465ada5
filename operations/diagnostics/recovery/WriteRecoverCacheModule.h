// Tells a controller to recover its cache module: one command without data.
// Offered only where the controller's firmware allows the recovery; the
// caller decides whether to read the device tree again afterwards.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteRecoverCacheModule : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteRecoverCacheModule() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // No arguments (any set are ignored). A controller the filter does not
    // offer is refused with nothing sent; a refused command leaves its
    // status attributes in the return.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Available where "ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE" is
    // true.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
