#include "operations/discovery/associations/AssociationParityGroupPhysicalDrive.h"

#include "operations/discovery/logical/GroupListsDrive.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/ParityGroup.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

DataDriveParityGroupPredicate::DataDriveParityGroupPredicate()
    : AssociationPredicate(Interface::StorageMod::Discovery::ASSOCIATION_DATA_DRIVE,
                           Core::DeviceAssociationOperation::STORE_ON_DEVICE)
{
}

bool DataDriveParityGroupPredicate::operator()(Common::shared_ptr<Core::Device> group,
                                               Common::shared_ptr<Core::Device> candidate) const
{
    return groupListsDrive<Schema::ParityGroup>(group, candidate);
}

AssociationParityGroupPhysicalDrive::AssociationParityGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationParityGroupPhysicalDrive::visit(Core::Device& group)
{
    const Common::shared_ptr<Core::Device> self = group.getDevicePtr();
    const DataDriveParityGroupPredicate dataDrives;
    PredicateList predicates;
    predicates.push_back(&dataDrives);
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn();
}

} // namespace Operations
