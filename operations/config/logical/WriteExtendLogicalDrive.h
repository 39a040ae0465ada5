// Extends a logical drive into free space of its array: the caller gives
// the new user size in blocks, the array's plan works out the drive's
// blocks per member and lays the drives behind it out again, and the
// changed configurations are written. The operating system is then asked
// to rescan the controller's bus when rescans are allowed.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteExtendLogicalDrive : public Schema::VisitorLogicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteExtendLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_USEABLE_BLOCKS": a size within the last 2048 blocks below
    // the largest takes the largest; a size below the present one (which
    // would cut the drive's data) or above the largest is refused before
    // the plan is touched.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The present size and the largest the drive can reach, as an open
    // class of blocks; no class when the drive cannot grow.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Sizes this close below the largest (in blocks) take the largest.
    static constexpr unsigned long long SnapToLargest = 2048;
};

} // namespace Operations
