// The discovery of the operating system's block devices behind one
// controller or host bus adapter: one storage volume per block device,
// with its device node, bus type, in-use state, identity and geometry.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/HostBusAdapter.h"

#include <string>

namespace Operations {

class DiscoverStorageVolume : public Schema::VisitorArrayController,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_STORAGE_VOLUMES;

    DiscoverStorageVolume() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverStorageVolume() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }

    // Always succeeds.
    Core::OperationReturn discover(Core::Device& parent, ConcreteSCSIDevice& transport);
};

} // namespace Operations
