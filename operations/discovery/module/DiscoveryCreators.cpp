// The creators of this layer's own operations, handed to the registration
// beside those of the higher layers.
#include "operations/discovery/module/StorageModuleTypes.h"

#include "operations/discovery/associations/AssociationArrayControllerPhysicalDrive.h"
#include "operations/discovery/associations/AssociationArrayPhysicalDrive.h"
#include "operations/discovery/associations/AssociationMirrorGroupPhysicalDrive.h"
#include "operations/discovery/associations/AssociationParityGroupPhysicalDrive.h"
#include "operations/discovery/associations/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/discovery/associations/AssociationPortDevice.h"
#include "operations/discovery/associations/AssociationStorageVolumeDevice.h"
#include "operations/discovery/logical/DiscoverArray.h"
#include "operations/discovery/controllers/DiscoverArrayController.h"
#include "operations/discovery/volumes/DiscoverDiskExtent.h"
#include "operations/discovery/enclosures/DiscoverDriveCage.h"
#include "operations/discovery/enclosures/DiscoverExpander.h"
#include "operations/discovery/controllers/DiscoverExternalArrayController.h"
#include "operations/discovery/controllers/DiscoverHostBusAdapter.h"
#include "operations/discovery/logical/DiscoverLogicalDrive.h"
#include "operations/discovery/logical/DiscoverMirrorGroup.h"
#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"
#include "operations/discovery/logical/DiscoverParityGroup.h"
#include "operations/discovery/drives/DiscoverPhy.h"
#include "operations/discovery/volumes/DiscoverRemoteVolumes.h"
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "operations/discovery/controllers/DiscoverPorts.h"
#include "operations/discovery/enclosures/DiscoverSEP.h"
#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"
#include "operations/discovery/volumes/DiscoverStorageVolume.h"
#include "operations/discovery/drives/DiscoverTapeDrive.h"
#include "operations/discovery/rediscovery/WriteCacheSettings.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"

namespace Interface {
namespace StorageMod {

// Builds the list anew on each call, so a change a caller makes to its list does not reach the
// list of a later call. Each line appends one creator, which creatorOf makes from the operation's
// type alone. The result has the order of the lines below: nothing here sorts it or drops
// duplicates, and a line written twice would give two creators for one operation. A new operation
// of this layer needs both its header above and a line here; with the header alone the code still
// compiles, but the operation is absent from the list.
OperationCreatorList discoveryCreators()
{
    OperationCreatorList creators;
    creators.push_back(creatorOf<Operations::DiscoverArrayController>());
    creators.push_back(creatorOf<Operations::DiscoverArray>());
    creators.push_back(creatorOf<Operations::DiscoverLogicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverPhysicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverMirrorGroup>());
    // A RAID 10 logical drive gets groups from this operation as well as from the one before:
    // mirror groups hold one copy of the data each, parity groups one mirrored pair each. With
    // data drives 0 to 3 paired 0-2 and 1-3, the parity groups are 0 {0, 2} and 1 {1, 3}. This
    // operation reads the pair info within its own visit, so it takes nothing from the mirror
    // group run.
    creators.push_back(creatorOf<Operations::DiscoverParityGroup>());
    // The associations stand among the discoveries, not in a block of their own; those for mirror
    // and parity groups come after the creators of the groups they name. Moving a line changes the
    // order the caller receives.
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
    // No header above bears this type's name: its declaration arrives through one of the others,
    // so an include that seems to serve a single operation may be needed here too.
    creators.push_back(creatorOf<Operations::AssociationRemoteVolumeExternalController>());
    creators.push_back(creatorOf<Operations::DiscoverTapeDrive>());
    creators.push_back(creatorOf<Operations::DiscoverNonBrisnelPhysicalDrive>());
    creators.push_back(creatorOf<Operations::DiscoverStorageVolume>());
    creators.push_back(creatorOf<Operations::DiscoverDiskExtent>());
    creators.push_back(creatorOf<Operations::AssociationStorageVolumeDevice>());
    creators.push_back(creatorOf<Operations::WriteCacheSettings>());
    creators.push_back(creatorOf<Operations::WriteStorageReenumerate>());
    return creators;
}

} // namespace StorageMod
} // namespace Interface
