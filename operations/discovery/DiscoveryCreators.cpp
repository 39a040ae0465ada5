// The creators of this layer's own operations, handed to the registration
// beside those of the higher layers.
#include "operations/discovery/StorageModuleTypes.h"

#include "operations/discovery/AssociationArrayControllerPhysicalDrive.h"
#include "operations/discovery/AssociationArrayPhysicalDrive.h"
#include "operations/discovery/AssociationMirrorGroupPhysicalDrive.h"
#include "operations/discovery/AssociationParityGroupPhysicalDrive.h"
#include "operations/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/discovery/AssociationPortDevice.h"
#include "operations/discovery/AssociationStorageVolumeDevice.h"
#include "operations/discovery/DiscoverArray.h"
#include "operations/discovery/DiscoverArrayController.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverDriveCage.h"
#include "operations/discovery/DiscoverExpander.h"
#include "operations/discovery/DiscoverExternalArrayController.h"
#include "operations/discovery/DiscoverHostBusAdapter.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DiscoverMirrorGroup.h"
#include "operations/discovery/DiscoverNonBrisnelPhysicalDrive.h"
#include "operations/discovery/DiscoverParityGroup.h"
#include "operations/discovery/DiscoverPhy.h"
#include "operations/discovery/DiscoverRemoteVolumes.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DiscoverPorts.h"
#include "operations/discovery/DiscoverSEP.h"
#include "operations/discovery/DiscoverStorageEnclosure.h"
#include "operations/discovery/DiscoverStorageVolume.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "operations/discovery/WriteCacheSettings.h"
#include "operations/discovery/WriteStorageReenumerate.h"

namespace Interface {
namespace StorageMod {

// Builds a fresh list of 29 creators on each call and hands it over by value, so a caller may
// append to it freely. InitializeModule puts these creators ahead of the ones it is given, and its
// lookup takes the first creator whose operation has the wanted name. An operation listed here
// therefore wins over a later one with the same name. The position matters only for that lookup:
// the order of registration, the device type and the automatic flag come from the registration
// rows. A creator that no row names is left unregistered, and a row that finds no creator is
// passed over without an error.
OperationCreatorList discoveryCreators()
{
    OperationCreatorList creators;
    // The lookup makes an operation from each creator it tries, just to ask its name. A row that
    // names this first entry costs one construction, while a row for the last entry costs 29 when
    // no earlier name matches. Constructors of the operations listed here should therefore stay
    // cheap and free of side effects.
    creators.push_back(creatorOf<Operations::DiscoverArrayController>());
    creators.push_back(creatorOf<Operations::DiscoverArray>());
    creators.push_back(creatorOf<Operations::DiscoverLogicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverPhysicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverMirrorGroup>());
    creators.push_back(creatorOf<Operations::DiscoverParityGroup>());
    // The associations need no place after the discoveries of the devices they link, since nothing
    // is run while the list is built or searched.
    creators.push_back(creatorOf<Operations::AssociationArrayControllerPhysicalDrive>());
    creators.push_back(creatorOf<Operations::AssociationPhysicalDrivePhysicalDrive>());
    creators.push_back(creatorOf<Operations::AssociationMirrorGroupPhysicalDrive>());
    creators.push_back(creatorOf<Operations::AssociationArrayPhysicalDrive>());
    creators.push_back(creatorOf<Operations::AssociationParityGroupPhysicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverExternalArrayController>());
    creators.push_back(creatorOf<Operations::DiscoverPorts>());
    creators.push_back(creatorOf<Operations::AssociationPortDevice>());
    creators.push_back(creatorOf<Operations::DiscoverHostBusAdapter>());
    creators.push_back(creatorOf<Operations::DiscoverStorageEnclosure>());
    creators.push_back(creatorOf<Operations::DiscoverSEP>());
    creators.push_back(creatorOf<Operations::DiscoverDriveCage>());
    creators.push_back(creatorOf<Operations::DiscoverExpander>());
    creators.push_back(creatorOf<Operations::DiscoverPhy>());
    creators.push_back(creatorOf<Operations::DiscoverRemoteVolumes>());
    creators.push_back(creatorOf<Operations::AssociationRemoteVolumeExternalController>());
    creators.push_back(creatorOf<Operations::DiscoverTapeDrive>());
    creators.push_back(creatorOf<Operations::DiscoverNonBrisnelPhysicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverStorageVolume>());
    creators.push_back(creatorOf<Operations::DiscoverDiskExtent>());
    creators.push_back(creatorOf<Operations::AssociationStorageVolumeDevice>());
    creators.push_back(creatorOf<Operations::WriteCacheSettings>());
    // As the 29th entry this sits at index 28, so the first creator a caller adds in
    // InitializeModule lands at index 29.
    creators.push_back(creatorOf<Operations::WriteStorageReenumerate>());
    return creators;
}

} // namespace StorageMod
} // namespace Interface
