// The mirror groups of a mirrored logical drive, one per copy of its data:
// two for RAID 1 and RAID 10, three for the triple mirrors. Each lists the
// drive indexes that hold its copy, as the controller's mirror drive pair
// info tells. A run hands over all of its groups or none.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class DiscoverMirrorGroup : public Core::DeviceOperation, public Schema::VisitorLogicalDrive {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_MIRROR_GROUPS;

    DiscoverMirrorGroup() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverMirrorGroup() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
