// Sets or clears a logical drive's drive-type mix flag: one byte of its
// configuration, read with Sense Logical Drive Configuration and written
// back whole with Set Logical Drive Configuration. Offered only while the
// experimental capability mask is on.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteSetVolumeMixFlag : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetVolumeMixFlag() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_VALUE_DRIVE_MIX_TRUE" sets the flag, "ATTR_VALUE_DRIVE_MIX_FALSE"
    // clears it; another text writes the configuration back as read.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Mixed and not mixed, not mixed the default; the published flag current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // The experimental mask, then the visibility rules of logical drives.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
