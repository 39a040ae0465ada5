#include "operations/discovery/module/StorageModuleTypes.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/enclosures/Expander.h"
#include "schema/enclosures/ExpanderVocabulary.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/logical/MirrorGroup.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/logical/ParityGroup.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/controllers/Port.h"
#include "schema/controllers/PortVocabulary.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "schema/volumes/StorageVolume.h"
#include "schema/volumes/StorageVolumeDeviceVocabulary.h"
#include "schema/volumes/RemoteVolume.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"
#include "schema/drives/TapeDrive.h"
#include "schema/drives/TapeDriveVocabulary.h"

#include <cstring>

namespace Interface {
namespace StorageMod {

namespace {

struct SchemaType {
    const char* typeName;
    Core::OperationList* operations;
};

template <class T>
constexpr Core::OperationList* listOf()
{
    return &DeviceOperationRegistry<T>::sm_operations;
}

// In order of first registration.
constexpr SchemaType Types[] = {
    {KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, listOf<Schema::ModRoot>()},
    {Array::ATTR_VALUE_TYPE_ARRAY, listOf<Schema::Array>()},
    {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, listOf<Schema::ArrayController>()},
    {DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, listOf<Schema::DriveCage>()},
    {Expander::ATTR_VALUE_TYPE_EXPANDER, listOf<Schema::Expander>()},
    {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, listOf<Schema::LogicalDrive>()},
    {MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, listOf<Schema::MirrorGroup>()},
    {ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP, listOf<Schema::ParityGroup>()},
    {PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, listOf<Schema::PhysicalDrive>()},
    {TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, listOf<Schema::TapeDrive>()},
    {NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, listOf<Schema::NonBrisnelPhysicalDrive>()},
    {Port::ATTR_VALUE_TYPE_PORT, listOf<Schema::Port>()},
    {SEP::ATTR_VALUE_TYPE_SEP, listOf<Schema::SEP>()},
    {StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, listOf<Schema::StorageEnclosure>()},
    {HostBusAdapter::ATTR_VALUE_TYPE_HBA, listOf<Schema::HostBusAdapter>()},
    {StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, listOf<Schema::StorageVolume>()},
    {RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, listOf<Schema::RemoteVolume>()},
};

} // namespace

Core::OperationList* operationListOfType(std::string_view typeName)
{
    for (const SchemaType& type : Types)
        if (typeName == type.typeName)
            return type.operations;
    return nullptr;
}

} // namespace StorageMod
} // namespace Interface
