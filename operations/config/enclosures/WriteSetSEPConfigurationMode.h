// Sets the configuration mode (0 to 7) of an enclosure processor that
// supports static zoning modes, with the BMIC-form configuration-mode write
// sent to the enclosure processor itself. The setting the processor keeps
// is read back by the configuration-mode read, not here.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class WriteSetSEPConfigurationMode : public Schema::VisitorSEP,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetSEPConfigurationMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // A value that is none of the eight mode names is refused with
    // "ATTR_VALUE_STATUS_ARGUMENT_INVALID" and nothing is sent.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    // The eight modes, mode 0 the default, the kept setting current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Enclosure processors without static zoning modes are not applicable;
    // other device types pass.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
