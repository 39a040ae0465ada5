// Gives a logical drive another number on its controller: the drive takes
// the requested number and the logical drive that had it, if any, takes
// the drive's old one, in one Reorder Logical Drives request. The drives'
// published numbers follow at the next discovery.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteRenumberLogicalDrive : public Schema::VisitorLogicalDrive,
                                  public Core::DeviceOperation,
                                  public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteRenumberLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_DRIVE_NUMBER": a number below the controller's logical
    // units, as the capability offers. An absent or other number, a drive
    // the filter does not offer, or a controller with more logical units
    // than the request can map, is refused before anything is sent.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Every number below the controller's logical units, the drive's own
    // the default and current one; no class for a drive without a number.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // A configured data logical drive of a healthy, configured controller
    // without SSD caching whose firmware renumbers, neither unconfigured
    // nor initialising its parity.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
