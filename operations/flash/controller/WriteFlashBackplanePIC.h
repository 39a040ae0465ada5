// Loads new firmware into the microcontroller (PIC) of a storage
// enclosure's backplane: the whole image in one flash download to the
// array controller above the enclosure, naming the enclosure's box.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/StorageEnclosure.h"

#include <string>

namespace Operations {

class WriteFlashBackplanePIC : public Schema::VisitorStorageEnclosure,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashBackplanePIC() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The image held under "ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_BUFFER_SIZE"
    // bytes of it (1 to 65535). An enclosure without a backplane PIC or
    // without an array controller above it is sent nothing.
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    // The two buffer arguments.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered where discovery found a backplane PIC, whatever the state of
    // the controller.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
