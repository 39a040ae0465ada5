// The discovery of the root's plain storage adapters: every CSMI, NVMe and
// generic adapter the operating system lists becomes a host bus adapter
// carrying its PCI identity, location, slot, kind, versions and names.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// The model name of the adapter's subsystem identifier, or
// "Host Bus Adapter" when it is unknown or missing.
std::string HBAMarketingNameFor(Core::Device* adapter);

class DiscoverHostBusAdapter : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_HOST_BUS_ADAPTERS;

    DiscoverHostBusAdapter() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverHostBusAdapter() override = default;

    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    // Hands the CSMI adapters, then the NVMe controllers, then the generic
    // adapters to the root, each list in its own order; always succeeds.
    Core::OperationReturn visit(Schema::ModRoot& root) override;

    // Publishes the adapter's attributes from the handle's fields; true when
    // the PCI location field is exactly ten characters long.
    static bool SetHBAProperties(Core::Device* adapter, const std::string& handle);
    // Publishes the code name of the adapter's subsystem identifier, when
    // it has one.
    static void PublishHBAName(Core::Device* adapter);
};

} // namespace Operations
