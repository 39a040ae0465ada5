// Deletes the SSD caching of a cached logical drive: the controller
// dissolves the pairing of the caching logical drive that serves it, with
// a forced or a safe destroy. Offered where the drive names its caching
// logical drive, and for a write-back cache only once the pair failed at
// power-up.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteDeleteSSDCaching : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteDeleteSSDCaching() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_CACHE_DESTROY_TYPE" forced (also when absent) or safe;
    // another value is refused, as is a drive the filter does not offer,
    // before anything is sent.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The forced and the safe destroy, neither marked.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
