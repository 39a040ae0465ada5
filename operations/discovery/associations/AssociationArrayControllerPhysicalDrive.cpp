/*
 * Links a controller to its unassigned physical drives. The visit starts the walk at the storage
 * system found from the controller, the base class is given the physical drive as candidate type,
 * and the predicate picks candidates by their drive type attribute.
 */
#include "operations/discovery/associations/AssociationArrayControllerPhysicalDrive.h"

#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

namespace Drive = Interface::StorageMod::PhysicalDrive;

// The link is stored on the controller's side only, so a drive does not list the controller under
// this name.
ArrayControllerUnassignedDrivePredicate::ArrayControllerUnassignedDrivePredicate()
    : AssociationPredicate(Interface::StorageMod::Discovery::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE,
                           Core::DeviceAssociationOperation::STORE_ON_DEVICE)
{
}

// The controller argument is ignored: the answer depends on the candidate alone, and an empty
// candidate is refused.
bool ArrayControllerUnassignedDrivePredicate::operator()(Common::shared_ptr<Core::Device>,
                                                         Common::shared_ptr<Core::Device> candidate) const
{
    return candidate &&
           candidate->hasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

AssociationArrayControllerPhysicalDrive::AssociationArrayControllerPhysicalDrive()
    : Core::DeviceAssociationOperation(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationArrayControllerPhysicalDrive::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    const ArrayControllerUnassignedDrivePredicate unassigned;
    // The predicate is a local object passed to the walk, so it must live until this call returns.
    buildAssociation(self, unassigned, storageSystemFinder(self));
    return Core::OperationReturn();
}

// The visit does not check the controller's status itself and leaves that to this filter, which is
// made anew on each call.
Common::shared_ptr<Core::Filter> AssociationArrayControllerPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new FilterControllerStatusNoEncryptionLockoutCheck());
}

} // namespace Operations
