// The association "ASSOCIATION_STORAGE_VOLUME_DEVICE", both ways, between a
// storage volume and what it is made of: behind a host bus adapter its
// drive; behind a controller, by the controller's mode, a physical drive
// (HBA and mixed modes), a logical drive (RAID and mixed modes) or, when
// neither matched, a remote volume.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

// Logical drives and remote volumes by the volume's unique identifier;
// drives by trimmed model and serial number, else by world wide identifier.
class StorageVolumeLogicalDrivePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    StorageVolumeLogicalDrivePredicate();
    bool operator()(Common::shared_ptr<Core::Device> volume, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationStorageVolumeDevice : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_STORAGE_VOLUME_DEVICE;

    AssociationStorageVolumeDevice() : Core::DeviceAssociationOperation(std::string()) {}
    ~AssociationStorageVolumeDevice() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& volume) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
