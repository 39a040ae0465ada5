// Hands back a controller's identify-controller reply uninterpreted: the
// first 512 bytes as 1024 upper-case hexadecimal digits in the return's
// "ATTR_NAME_BMIC_DATA". A write-type operation with one argument,
// "ATTR_NAME_BMIC_COMMAND", whose presence alone is tested.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class ReadBMICData : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    ReadBMICData() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // One class with the identify-controller value, neither default nor
    // current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Always available.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
