/*
 * Reads the external logical devices a controller reports, gives each one a RemoteVolume filled
 * from its handle, and in a separate operation ties such a volume to the external array controller
 * with the same box index. The two steps are linked by the ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX
 * attribute: the discovery visit stores it and the predicate compares it. Discovery must therefore
 * have run on a controller before the association visit can match its volumes.
 */
#include "operations/discovery/volumes/DiscoverRemoteVolumes.h"

#include "operations/discovery/module/PeripheryVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"
#include "schema/volumes/RemoteVolume.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/devices/DeviceIterators.h"

namespace Operations {

namespace Volume = Interface::StorageMod::RemoteVolume;

Core::FilterReturn DiscoverRemoteVolumes::DiscoverRemoteVolumeFilter::applyImpl(Common::shared_ptr<Core::Device>) const
{
    return Core::FilterReturn();
}

Common::shared_ptr<Core::Filter> DiscoverRemoteVolumes::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverRemoteVolumeFilter());
}

Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController& controller)
{
    LogicalDeviceIterator devices(controller);
    for (const std::string& handle : devices.externalLogicalDevices) {
        // Declared inside the loop so that every entry starts with empty fields and nothing
        // carries over from the handle before it.
        std::string table[Core::SysMod::HandleFieldCount];
        Core::SysMod::toPropertyTable(handle, table);
        auto* volume = new Schema::RemoteVolume();
        // Takes ownership at once, so the volume is released if a later step throws; the raw
        // pointer serves just for the typed calls below.
        const Common::shared_ptr<Core::Device> device(volume);
        publishAttribute(*volume, Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER,
                         table[Core::SysMod::HandleField::VolumeIdentifier]);
        volume->Receive(Core::Attribute(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
                                        Core::AttributeValue(static_cast<unsigned short>(
                                            Core::SysMod::getDeviceBusIndex(handle)))));
        publishAttribute(*volume, Volume::ATTR_NAME_VOLUME_NUMBER, table[Core::SysMod::HandleField::DeviceIndex]);
        controller.receive(device);
    }
    return Core::OperationReturn();
}

RemoteVolumeExternalControllerPredicate::RemoteVolumeExternalControllerPredicate()
    : AssociationPredicate(Interface::StorageMod::PeripheryDiscovery::ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER,
                           Core::DeviceAssociationOperation::STORE_ON_BOTH)
{
}

bool RemoteVolumeExternalControllerPredicate::operator()(Common::shared_ptr<Core::Device> volume,
                                                         Common::shared_ptr<Core::Device> candidate) const
{
    // The null tests come first because both pointers are dereferenced after them. A candidate
    // without a box index is turned down before the values are compared; for a volume at 2, a
    // candidate at 2 matches and one at 3 does not.
    return volume && candidate && candidate->hasAttribute(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX) &&
           candidate->getValueFor(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX) ==
               volume->getValueFor(Volume::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX);
}

Core::OperationReturn AssociationRemoteVolumeExternalController::visit(Core::Device& volume)
{
    const Common::shared_ptr<Core::Device> self = volume.getDevicePtr();
    const RemoteVolumeExternalControllerPredicate predicate;
    buildAssociation(self, predicate,
                     Interface::StorageMod::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
                     storageSystemFinder(self));
    return Core::OperationReturn();
}

} // namespace Operations
