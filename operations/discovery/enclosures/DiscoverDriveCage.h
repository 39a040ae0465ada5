// The discovery of the drive cages of a storage enclosure: one cage per
// location enclosure discovery recorded, each with the inquiry identity,
// bay count, port and installed-drive map that Sense Bus Parameters gives
// for that box. A location whose sense fails gets no cage.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {

class DiscoverDriveCage : public Schema::VisitorStorageEnclosure, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_DRIVE_CAGES;

    DiscoverDriveCage() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverDriveCage() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

} // namespace Operations
