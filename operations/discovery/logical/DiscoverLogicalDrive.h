// The discovery of an array's logical drives. It sends no command. In a
// pass that array discovery ran in, the logical drives are those it
// recorded in the array's details; in a pass started on the array itself
// they follow the array's logical-drive map, which the operations that
// create, delete and move logical drives keep current, and each one's
// device handle is asked of the operating-system layer afresh.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class DiscoverLogicalDrive : public Core::DeviceOperation, public Schema::VisitorArray {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_LOGICAL_DRIVES;

    DiscoverLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverLogicalDrive() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
