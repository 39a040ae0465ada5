#include "operations/discovery/associations/AssociationMirrorGroupPhysicalDrive.h"

#include "operations/discovery/logical/GroupListsDrive.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/MirrorGroup.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

DataDriveMirrorGroupPredicate::DataDriveMirrorGroupPredicate()
    : AssociationPredicate(Interface::StorageMod::Discovery::ASSOCIATION_DATA_DRIVE,
                           Core::DeviceAssociationOperation::STORE_ON_DEVICE)
{
}

bool DataDriveMirrorGroupPredicate::operator()(Common::shared_ptr<Core::Device> group,
                                               Common::shared_ptr<Core::Device> candidate) const
{
    return groupListsDrive<Schema::MirrorGroup>(group, candidate);
}

AssociationMirrorGroupPhysicalDrive::AssociationMirrorGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::visit(Core::Device& group)
{
    const Common::shared_ptr<Core::Device> self = group.getDevicePtr();
    const DataDriveMirrorGroupPredicate dataDrives;
    PredicateList predicates;
    predicates.push_back(&dataDrives);
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn();
}

} // namespace Operations
