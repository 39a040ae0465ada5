#include "operations/discovery/associations/AssociationStorageVolumeDevice.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/drives/DriveIdentificationVocabulary.h"
#include "operations/discovery/volumes/StorageVolumeVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"

namespace Operations {

using namespace Interface::StorageMod::VolumeDiscovery;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::DriveIdentification;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

const char* const LogicalDriveType = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
const char* const PhysicalDriveType = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const char* const DirectDriveType =
    Interface::StorageMod::NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE;
const char* const RemoteVolumeType = Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME;

bool sameIdentifier(const Core::Device& volume, const Core::Device& candidate)
{
    return candidate.hasAttribute(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) &&
           candidate.getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) ==
               volume.getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
}

bool sameDrive(const Core::Device& volume, const Core::Device& drive)
{
    const std::string model = volume.getValueFor(ATTR_NAME_VOLUME_MODEL);
    const std::string serial = volume.getValueFor(ATTR_NAME_VOLUME_SERIAL_NUMBER);
    if (!model.empty() && !serial.empty() && drive.hasAttribute(Drive::ATTR_NAME_DRIVE_MODEL) &&
        Common::Trim(drive.getValueFor(Drive::ATTR_NAME_DRIVE_MODEL)) == model &&
        Common::Trim(drive.getValueFor(Drive::ATTR_NAME_SERIAL_NUMBER)) == serial)
        return true;
    const std::string identifier = volume.getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    return !identifier.empty() && drive.hasAttributeAndIs(Drive::ATTR_NAME_WWID, identifier);
}

} // namespace

StorageVolumeLogicalDrivePredicate::StorageVolumeLogicalDrivePredicate()
    : AssociationPredicate(ASSOCIATION_STORAGE_VOLUME_DEVICE, Core::DeviceAssociationOperation::STORE_ON_BOTH)
{
}

bool StorageVolumeLogicalDrivePredicate::operator()(Common::shared_ptr<Core::Device> volume,
                                                    Common::shared_ptr<Core::Device> candidate) const
{
    if (!volume || !candidate)
        return false;
    const std::string type = candidate->getValueFor(ATTR_NAME_TYPE);
    if (type == LogicalDriveType || type == RemoteVolumeType)
        return sameIdentifier(*volume, *candidate);
    if (type == PhysicalDriveType || type == DirectDriveType)
        return sameDrive(*volume, *candidate);
    return false;
}

Core::OperationReturn AssociationStorageVolumeDevice::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> volume = device.getDevicePtr();
    const Common::shared_ptr<Core::Device> system = volume ? storageSystemFinder(volume) : volume;
    if (!system)
        return Core::OperationReturn();
    const StorageVolumeLogicalDrivePredicate predicate;
    if (system->getValueFor(ATTR_NAME_TYPE) != Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        buildAssociation(volume, predicate, DirectDriveType, system);
        return Core::OperationReturn();
    }

    bool hba = system->hasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_ENABLED,
                                         Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    bool mixed = false;
    if (system->hasAttribute(Controller::ATTR_NAME_CONTROLLER_MODE)) {
        const std::string mode = system->getValueFor(Controller::ATTR_NAME_CONTROLLER_MODE);
        hba = mode == Controller::ATTR_VALUE_CONTROLLER_MODE_HBA;
        mixed = mode == Controller::ATTR_VALUE_CONTROLLER_MODE_MIXED;
    }
    unsigned int count = 0;
    if (hba || mixed)
        count = buildAssociation(volume, predicate, PhysicalDriveType, system);
    if (!hba || mixed)
        count = buildAssociation(volume, predicate, LogicalDriveType, system);
    if (count == 0)
        buildAssociation(volume, predicate, RemoteVolumeType, system);
    return Core::OperationReturn();
}

} // namespace Operations
