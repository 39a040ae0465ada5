// The parity groups of a logical drive striped over groups of drives: one
// per parity group of RAID 50 and RAID 60, one per mirrored pair of
// RAID 10, one per mirror set of the triple-mirror RAID 10. Each lists the
// drive indexes of its drives, as the controller's mirror drive pair info
// tells.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class DiscoverParityGroup : public Core::DeviceOperation, public Schema::VisitorLogicalDrive {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_PARITY_GROUPS;

    DiscoverParityGroup() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverParityGroup() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
