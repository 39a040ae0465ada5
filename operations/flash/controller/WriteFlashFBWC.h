// Loads new firmware into the controller's write cache module: the whole
// image in one flash download to the controller itself.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteFlashFBWC : public Schema::VisitorArrayController,
                       public Core::DeviceOperation,
                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashFBWC() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The image held under "ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_BUFFER_SIZE"
    // bytes of it (1 to 65535). A controller the filter refuses is sent
    // nothing.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The firmware file a user interface asks for.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The controller status, its firmware family, then a cache module that
    // is supported and installed.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
