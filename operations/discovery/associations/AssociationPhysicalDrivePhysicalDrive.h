// The association "ASSOCIATION_ACTIVE_SPARE" between an active spare and
// the data drive it stands in for, held on both drives. Which spare stands
// in for which drive is not kept in the tree: the controller is asked
// through the status of each logical drive.
#pragma once

#include "common/containers/Map.h"
#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// The active spares of one logical drive, each with the drive number it
// replaces; empty when the status read fails. A spare whose entry lies
// outside the answer is left out.
Common::map<unsigned short, unsigned short> GetActiveSpareForList(Common::shared_ptr<Core::Device> logicalDrive);

// Accepts a data drive that some logical drive of the controller has the
// visited spare replacing (direction 3).
class ActiveSparePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ActiveSparePredicate();
    bool operator()(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationPhysicalDrivePhysicalDrive : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE;

    AssociationPhysicalDrivePhysicalDrive();
    ~AssociationPhysicalDrivePhysicalDrive() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& device) override;
    std::string nameImpl() const override { return Name; }
    // Only spares of a controller with logical drives.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
