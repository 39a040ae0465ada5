/*
 * Maps the name of a schema type to the operation list that the registry template keeps for that
 * type. The table is built at compile time from the type name constants and the addresses of the
 * static lists, and the lookup searches it from the front. InitializeModule uses the result to
 * register a type's schema before the row's operation. A new schema type needs a row here, or its
 * lookup gives null.
 */
#include "operations/discovery/StorageModuleTypes.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devices/ModRoot.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/ArrayControllerVocabulary.h"
#include "schema/ArrayVocabulary.h"
#include "schema/DriveCage.h"
#include "schema/DriveCageVocabulary.h"
#include "schema/Expander.h"
#include "schema/ExpanderVocabulary.h"
#include "schema/HostBusAdapter.h"
#include "schema/HostBusAdapterVocabulary.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveVocabulary.h"
#include "schema/MirrorGroup.h"
#include "schema/NonBrisnelPhysicalDrive.h"
#include "schema/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/ParityGroup.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveVocabulary.h"
#include "schema/Port.h"
#include "schema/PortVocabulary.h"
#include "schema/SEP.h"
#include "schema/SEPVocabulary.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageEnclosureVocabulary.h"
#include "schema/StorageVolume.h"
#include "schema/StorageVolumeDeviceVocabulary.h"
#include "schema/RemoteVolume.h"
#include "schema/RemoteVolumeVocabulary.h"
#include "schema/TapeDrive.h"
#include "schema/TapeDriveVocabulary.h"

#include <cstring>

namespace Interface {
namespace StorageMod {

namespace {

// Both pointers refer to static data, so a row owns nothing and nothing has to be freed.
struct SchemaType {
    const char* typeName;
    Core::OperationList* operations;
};

// Each T has its own static list. Only its address is taken, which is a constant expression, so
// the table can be constexpr and is ready before any dynamic initialization runs. The list's
// contents are not touched here.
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

// Gives the shared list itself, not a copy, so what is added through the pointer is seen by all
// users of that type. The caller must not delete it.
Core::OperationList* operationListOfType(std::string_view typeName)
{
    // Comparing with a string_view compares the characters, not the pointers, so the whole name
    // must match, including case. With 17 rows a plain walk is enough. The type name in a row must
    // not be null, since its length is measured here.
    for (const SchemaType& type : Types)
        if (typeName == type.typeName)
            return type.operations;
    // An unknown name is an ordinary result, and the caller has to test for null.
    return nullptr;
}

} // namespace StorageMod
} // namespace Interface
