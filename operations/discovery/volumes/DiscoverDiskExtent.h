// The discovery of a storage volume's mounted extents: the whole volume
// when it is mounted itself, and each mounted partition.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/volumes/StorageVolume.h"

#include <string>

namespace Operations {

class DiscoverDiskExtent : public Schema::VisitorStorageVolume, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_DISK_EXTENTS;

    DiscoverDiskExtent() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverDiskExtent() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::StorageVolume& volume) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
