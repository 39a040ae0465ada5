// Moves one logical drive out of its array, into another data array of
// the controller with as many data drives and the room for it, or into a
// new array built from unassigned drives of one interface, as many as its
// array has. The target's plan takes the drive and is saved; the source's
// plan drops it (closing the gap it leaves) and is saved when another
// logical drive follows it there. A source array left without logical
// drives is marked deleted.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteMoveLogicalDrive : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteMoveLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_MOVE_TYPE" (new array, or any other value for an existing
    // one) and "ATTR_NAME_UNIQUE_ID": the target array's, or one per drive
    // of the new array.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The move types with their targets: the qualifying arrays, and for a
    // new array the interfaces with enough qualifying unassigned drives; a
    // reason and no class when no target qualifies.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
