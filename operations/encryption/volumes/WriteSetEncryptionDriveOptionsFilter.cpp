// Where volatile keys may be switched: a controller with encryption
// enabled and a live login whose role may set drive features, healthy and
// not locked; below it an encrypted physical drive (with keys from a key
// manager), or encrypted logical drives idle and OK or waiting for their
// key, in an array none of whose volumes misses its key.
#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"
#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"

#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/volumes/VolatileKeyPhysicalDriveSteps.h"
#include "core/devicemodel/DeviceType.h"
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

using Core::isType;
using DevicePtr = Common::shared_ptr<Core::Device>;
using EncryptionUnitSteps::refuse;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

class WriteSetEncryptionDriveOptionsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        return WriteSetEncryptionDriveOptions::availability(device);
    }
};

} // namespace

Common::shared_ptr<Core::Filter> WriteSetEncryptionDriveOptions::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionDriveOptionsFilter>());
}

Core::FilterReturn WriteSetEncryptionDriveOptions::availability(DevicePtr device)
{
    Core::FilterReturn result;
    const DevicePtr controller = device ? arrayControllerFinder(device) : DevicePtr();
    if (!controller) {
        refuse(result, NotApplicable, "No array controller lies above the device");
        return result;
    }
    result = FilterChain(controller)
                 .test([&] { return EncryptionUnitSteps::encryptionEnabled(controller); },
                       "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED")
                 .apply(FilterEncryptionCheckControllerOneButtonMode())
                 .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
                 .privilege(Encryption::CAN_SET_DRIVE_FEATURES)
                 .apply(FilterControllerStatus())
                 .apply(FilterEncryptionCheckControllerLockout())
                 .result();
    if (!result)
        return result;

    if (isType(*device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
        return FilterPhysicalDrive(device, controller);
    if (isType(*device, "ATTR_VALUE_TYPE_LOGICAL_DRIVE")) {
        result = FilterChain(device, result).apply(FilterIsNotBackupSet()).result();
        CheckLogicalDrive(device, result);
    } else {
        unsigned int candidates = 0;
        for (const DevicePtr& drive : logicalDriveFinder(device)) {
            Core::FilterReturn own;
            CheckLogicalDrive(drive, own);
            if (own)
                ++candidates;
        }
        if (candidates == 0)
            refuse(result, NotApplicable, "No logical drives are candidates for this command");
    }
    if (result) {
        const Common::list<DevicePtr> arrays = arrayFinderUp(device);
        if (!arrays.empty() && WriteSetEncryptionVolatileKey::hasMissingKeysInArray(*arrays.begin()))
            refuse(result, NotApplicable,
                   "Can't modify volatile keys when there is a volume in the array with a missing key");
    }
    return result;
}

Core::FilterReturn WriteSetEncryptionDriveOptions::FilterPhysicalDrive(DevicePtr physicalDrive, DevicePtr controller)
{
    // A drive whose option is volatile (an attribute no reader publishes)
    // is refused.
    return volatileKeyPhysicalDriveSteps(physicalDrive, controller, [](const Core::Device& drive, Core::FilterReturn& result) {
        if (drive.hasAttributeAndIs("ATTR_NAME_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                    "ATTR_VALUE_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))
            refuse(result, NotApplicable, "The physical drive is volatile");
    });
}

void WriteSetEncryptionDriveOptions::CheckLogicalDrive(DevicePtr logicalDrive, Core::FilterReturn& result)
{
    if (!result)
        return;
    if (!logicalDrive) {
        refuse(result, NotApplicable);
        return;
    }
    const Core::Device& drive = *logicalDrive;
    if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionUnitSteps::EncryptionOn))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES", "The logical drive is not encrypted");
    else if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_ORVANE", "Volatile Key not applicable to Orvane");
    else if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"))
        refuse(result, NotApplicable, "One of the volatile key actions (backup/remove/restore) is in progress");
    else if (!drive.hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_OK") &&
             !drive.hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK", "The logical drive status is not OK.");
}

} // namespace Operations
