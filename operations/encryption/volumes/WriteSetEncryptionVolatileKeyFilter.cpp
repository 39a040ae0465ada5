// Where a volatile-key action may run: an encrypted logical drive with
// volatile keys and no key action running, behind a controller with a live
// login whose role may set drive features, keys from a key manager and no
// lock; not in a transforming array (unless the drive waits for a key it
// has backed up), nor, while a volume of its array misses its key, for a
// drive that cannot be restored. A physical drive needs its volatile-key
// option reported.
#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"

#include "core/filters/Filter.h"
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/volumes/VolatileKeyPhysicalDriveSteps.h"
#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionCheckPrivilege.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterIsNotBackupSet.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using EncryptionUnitSteps::refuse;

constexpr const char* Type = "ATTR_NAME_TYPE";
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* WithoutKey = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* LocalKeyManager = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE";

bool standalone(const Core::Device& controller)
{
    return controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                        "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE");
}

bool backedUp(const Core::Device& drive, bool state)
{
    return drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
                                   state ? "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"
                                         : "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_FALSE");
}

// The first array among the drive's parents.
DevicePtr arrayOf(const Core::Device& drive)
{
    for (DevicePtr up = drive.pParent(); up; up = up->pParent())
        if (up->hasAttributeAndIs(Type, "ATTR_VALUE_TYPE_ARRAY"))
            return up;
    return DevicePtr();
}

Core::FilterReturn filterLogicalDrive(const DevicePtr& device, const DevicePtr& controller)
{
    const Core::Device& drive = *device;
    Core::FilterReturn result = FilterChain(controller)
                                    .apply(FilterEncryptionCheckControllerOneButtonMode())
                                    .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
                                    .privilege(Encryption::CAN_SET_DRIVE_FEATURES)
                                    .apply(FilterControllerStatus())
                                    .apply(FilterIsNotBackupSet(), device)
                                    .apply(FilterEncryptionCheckControllerLockout())
                                    .result();
    if (!result)
        return result;
    if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))
        refuse(result, NotApplicable, "DEKs are not volatile");
    else if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"))
        refuse(result, NotApplicable, "DEK backup is in progress");
    else if (standalone(*controller))
        refuse(result, LocalKeyManager);
    if (!result)
        return result;
    const bool missesItsKey = drive.hasAttributeAndIs(Status, WithoutKey);
    const DevicePtr array = arrayOf(drive);
    if (array) {
        if (array->hasAttributeAndIs("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE") &&
            !(missesItsKey && backedUp(drive, true)))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING",
                   "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE",
                   "Wait for the transformation to complete");
        const bool missingKeys = result && WriteSetEncryptionVolatileKey::hasMissingKeysInArray(array);
        if (missingKeys && backedUp(drive, false))
            refuse(result, NotApplicable,
                   "When the array has one or more vols with missing keys, the only action available is restore, "
                   "but this volume is not backed up on a key server");
        // While a volume of the array misses its key only a restore may
        // run: a backed-up drive that has its key has nothing to restore.
        else if (missingKeys && !missesItsKey)
            refuse(result, NotApplicable,
                   "When the array has one or more vols with missing keys, the only action available is restore, "
                   "but this volume is already backed up on a key server");
    }
    WriteSetEncryptionDriveOptions::CheckLogicalDrive(device, result);
    return result;
}

class WriteSetEncryptionVolatileKeyFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        return WriteSetEncryptionVolatileKey::availability(device);
    }
};

} // namespace

Common::shared_ptr<Core::Filter> WriteSetEncryptionVolatileKey::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionVolatileKeyFilter>());
}

Core::FilterReturn WriteSetEncryptionVolatileKey::availability(DevicePtr device)
{
    Core::FilterReturn result;
    const DevicePtr controller = device ? storageSystemFinder(device) : DevicePtr();
    if (!controller) {
        refuse(result, NotApplicable, "No array controller lies above the device");
        return result;
    }
    if (device->hasAttributeAndIs(Type, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"))
        return filterLogicalDrive(device, controller);
    if (device->hasAttributeAndIs(Type, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
        return FilterPhysicalDrive(device, controller);
    refuse(result, NotApplicable, "Not a logical or physical drive");
    return result;
}

Core::FilterReturn WriteSetEncryptionVolatileKey::FilterPhysicalDrive(DevicePtr physicalDrive, DevicePtr controller)
{
    // The drive's volatile keys as the physical-drive read publishes them.
    return volatileKeyPhysicalDriveSteps(physicalDrive, controller, [](const Core::Device& drive, Core::FilterReturn& result) {
        if (!drive.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))
            refuse(result, NotApplicable, "The physical drive is not volatile");
    });
}

bool WriteSetEncryptionVolatileKey::hasMissingKeysInArray(DevicePtr array)
{
    if (!array)
        return false;
    for (const DevicePtr& drive : logicalDriveFinder(array))
        if (drive && drive->hasAttributeAndIs(Status, WithoutKey))
            return true;
    return false;
}

} // namespace Operations
