// The controller's association "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE": its
// unassigned physical drives, those directly below it and those in its
// drive cages. Drives in or entering HBA mode are not unassigned drives.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// Accepts a drive whose "ATTR_NAME_DRIVE_TYPE" is the unassigned one;
// the controller lists it (direction 2).
class ArrayControllerUnassignedDrivePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ArrayControllerUnassignedDrivePredicate();
    bool operator()(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationArrayControllerPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE;

    AssociationArrayControllerPhysicalDrive();
    ~AssociationArrayControllerPhysicalDrive() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return Name; }
    // Only for a controller whose status is OK.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
