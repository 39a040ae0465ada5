// Renames a logical drive: the controller's label of the drive, at most 64
// printable characters, written with the drive's volume identifier. The
// device's own name attribute follows at the next information read.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteSetLogicalDriveName : public Schema::VisitorLogicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetLogicalDriveName() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Needs "ATTR_NAME_LOGICAL_DRIVE_NAME"; a longer name is cut after 64
    // bytes and an unprintable byte written as a space. A drive the filter
    // does not offer is refused with nothing sent.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // One open string class of 0 to 64 characters, the present name its
    // default and current instance.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
