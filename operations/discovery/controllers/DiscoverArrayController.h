// The discovery of the root's controllers: every array-controller adapter
// the operating system lists becomes an array controller (identified with
// one identify command) or, when the adapter does not work, a failed array
// controller carrying what the operating system knows of it.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// True when the slot descriptor (Slot field) of `a` sorts before that of `b`
// in byte order.
bool slotSortPredicate(std::string a, std::string b);

class DiscoverArrayController : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_ARRAY_CONTROLLERS;

    DiscoverArrayController() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverArrayController() override = default;

    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    // Hands one device per enabled, named adapter to the root, in slot
    // order; always succeeds.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
};

} // namespace Operations
