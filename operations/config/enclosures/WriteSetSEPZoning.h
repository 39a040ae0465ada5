// Switches zoning on or off in an enclosure processor whose product and
// firmware support it, with the BMIC-form zoning write sent to the
// enclosure processor itself; the state it was switched to is recorded in
// "ATTR_NAME_ENABLE_SEP_ZONING" once the enclosure processor took it.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class WriteSetSEPZoning : public Schema::VisitorSEP, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetSEPZoning() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The argument must be one of the two zoning values; any other text is
    // refused with "ATTR_VALUE_STATUS_ARGUMENT_INVALID" and nothing is sent.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    // The two values, zoning on as the default, the recorded state current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Enclosure processors without zoning support are not applicable;
    // other device types pass.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
