#include "operations/encryption/volumes/EncryptionUnitSteps.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/volumes/EncryptionUnitLogin.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/FilterIsCacheVolumeStatusOK.h"
#include "schema/filters/FilterIsNotBackupSet.h"
#include "schema/filters/TransformationFilters.h"
#include "core/filters/FilterRefusal.h"

#include <string>

namespace Operations {
namespace EncryptionUnitSteps {

namespace {

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";

constexpr const char* UnsupportedArrayTypes[] = {
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY",
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
    "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP",
    "ATTR_VALUE_ARRAY_TYPE_CACHE",
};

bool isCached(const Core::Device& drive)
{
    return drive.hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
}

} // namespace

const ArrayComments OfThisArray = {
    "Cannot encode this array type - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP "
    "or SPLIT_MIRROR_SET_BACKUP_ORPHAN",
    "The array has an initializing logical drive",
    "The array has an erasing logical drive",
};
const ArrayComments OfItsArray = {
    "Cannot encode an array type - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP "
    "or SPLIT_MIRROR_SET_BACKUP_ORPHAN",
    "An array has an initializing logical drive",
    "An array has an erasing logical drive",
};

bool isUnsupportedEncryptionArrayType(const Core::Device& array)
{
    for (const char* type : UnsupportedArrayTypes)
        if (array.hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", type))
            return true;
    return false;
}

bool refuseArrayState(Core::FilterReturn& result, const Core::Device& array, const ArrayComments& comments)
{
    if (isUnsupportedEncryptionArrayType(array)) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE", comments.type);
        return true;
    }
    if (array.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE", comments.initializing,
               "Wait for the initialization to complete");
        return true;
    }
    if (array.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE", comments.erasing,
               "Wait for the erase to complete, or cancel the erase");
        return true;
    }
    return false;
}

bool encryptionEnabled(const DevicePtr& controller)
{
    return controller && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
}

FilterChain& unitStateSteps(FilterChain& chain, const DevicePtr& controller)
{
    return chain.apply(FilterTransformationCapable())
        .apply(FilterControllerStatus())
        .apply(FilterCacheStatus())
        .apply(FilterEncryptionStatus(), controller)
        .apply(FilterIsNotBackupSet());
}

bool isChangeableUnit(const DevicePtr& drive, const char* encryption)
{
    if (!drive || !drive->hasAttributeAndIs(TypeName, LogicalDriveType) ||
        !drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", encryption) ||
        !drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
        return false;
    return !isCached(*drive) || FilterIsCacheVolumeStatusOK().applyImpl(drive).isAvailable();
}

DeviceList changeableUnits(const DevicePtr& device, const char* encryption)
{
    DeviceList units;
    if (!device)
        return units;
    for (const DevicePtr& drive : logicalDriveFinder(device))
        if (isChangeableUnit(drive, encryption))
            units.push_back(drive);
    return units;
}

Schema::ArrayController* controllerOf(const DevicePtr& device)
{
    return device ? dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(device).get()) : nullptr;
}

void addLoginClasses(Core::Capability& root, const DevicePtr& device)
{
    const DevicePtr controller = device ? arrayControllerFinder(device) : DevicePtr();
    Encryption encryption(controller);
    if (EncryptionUnitLogin::hasUsableLogin(encryption))
        return;
    if (controller &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE") &&
        encryption.CanDo(Encryption::CAN_SET_REKEY, Encryption::USER)) {
        Common::shared_ptr<Core::Capability> role = PolicyCapability::closedStringClass("ATTR_NAME_ENCRYPTION_MYROLE");
        PolicyCapability::addInstance(*role, "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO", true, false);
        PolicyCapability::addInstance(*role, "ATTR_VALUE_ENCRYPTION_MYROLE_USER", false, false);
        root.Subscribe(role);
    }
    root.Subscribe(EncryptionCapability::openTextClass("ATTR_NAME_ENCRYPTION_PASSWORD", "16", "8"));
}

void addUnitIdClass(Core::Capability& root, const DeviceList& units)
{
    Common::shared_ptr<Core::Capability> ids(new CapabilityClass(UniqueId, "ATTR_VALUE_INSTANCE_TYPE_DEVICE",
                                                                 "ATTR_VALUE_CARDINALITY_MULTIPLE",
                                                                 "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                 "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    unsigned int count = 0;
    for (const DevicePtr& unit : units) {
        PolicyCapability::addInstance(*ids, unit->getValueFor(UniqueId).c_str(), false, false);
        ++count;
    }
    ids->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "1"));
    ids->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", std::to_string(count).c_str()));
    root.Subscribe(ids);
}

bool unitNumbers(const Core::DeviceOperation& operation, const DevicePtr& controller, const char* encryption,
                 std::vector<unsigned int>& numbers, Core::OperationReturn& result)
{
    numbers.clear();
    bool changeable = true;
    ArrayDriveArguments::forEachDriveId(operation, [&](const std::string& id) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(UniqueId, id));
        const DevicePtr found = finder.find(Core::DeviceFinder::DOWN);
        // Only a logical drive is addressed by its drive number: any other
        // device carrying the id has none and would read as logical drive 0.
        if (!found || !found->hasAttributeAndIs(TypeName, LogicalDriveType) || !found->hasAttribute(DriveNumber))
            return true;
        if (!isChangeableUnit(found, encryption)) {
            numbers.clear();
            DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", UniqueId, result);
            changeable = false;
            return false;
        }
        numbers.push_back(Common::toDWord(found->getValueFor(DriveNumber)));
        return true;
    });
    return changeable;
}

} // namespace EncryptionUnitSteps
} // namespace Operations
