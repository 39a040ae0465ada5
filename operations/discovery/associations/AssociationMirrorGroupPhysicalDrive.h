// The mirror group's association "ASSOCIATION_DATA_DRIVE": the physical
// drives of its controller whose drive index its drive list names.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// Accepts a physical drive whose drive number the visited mirror group
// lists; the group holds the link (direction 2).
class DataDriveMirrorGroupPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    DataDriveMirrorGroupPredicate();
    bool operator()(Common::shared_ptr<Core::Device> group, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationMirrorGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE;

    AssociationMirrorGroupPhysicalDrive();
    ~AssociationMirrorGroupPhysicalDrive() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& group) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
