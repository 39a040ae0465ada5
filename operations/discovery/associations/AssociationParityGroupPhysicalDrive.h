// The parity group's association "ASSOCIATION_DATA_DRIVE": the physical
// drives of its controller whose numbers its member list names. Only the
// group holds it.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

class DataDriveParityGroupPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    DataDriveParityGroupPredicate();
    bool operator()(Common::shared_ptr<Core::Device> group, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationParityGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE;

    AssociationParityGroupPhysicalDrive();
    ~AssociationParityGroupPhysicalDrive() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& group) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
