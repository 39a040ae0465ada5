// The discovery of the external array controllers a controller lists in its
// physical device report (device type 7): each becomes a child of the
// controller with its identity, the controller port and active path it is
// reached through, two addresses from its device identification page and
// the box index of its remote enclosure.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class DiscoverExternalArrayController : public Core::DeviceOperation, public Schema::VisitorArrayController {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS;

    DiscoverExternalArrayController() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverExternalArrayController() override = default;

    // The first failing identify's status (later entries are not looked
    // at), else success.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
