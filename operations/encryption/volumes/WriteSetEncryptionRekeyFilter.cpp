// Where keys may be replaced now: a controller with data encryption on,
// not set up in one-button mode and not locked for want of its boot
// password, and, below it, encrypted logical drives that are all healthy
// and idle (no volatile keys, no key backup, initialization, erase or
// transformation running, no backup or cache array).
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceType.h"
#include "core/filters/Filter.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterIsCacheVolumeStatusOK.h"
#include "schema/filters/FilterIsNotBackupSet.h"
#include "schema/filters/TransformationFilters.h"

#include <utility>

namespace Operations {

namespace {

using Core::isType;
namespace Ctl = Interface::StorageMod::ArrayController;

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* ControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr const char* ArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* PhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* NativeBlockPhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN";

constexpr const char* Encryption = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION";
constexpr const char* EncryptionOn = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";

constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* NoEncryptedVolumes = "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES";
constexpr const char* NoEncryptedVolumesComment = "No encrypted volumes exist on the controller";

// The device-type step of the filter, chained on the controller: it
// answers for the device it was made for.
class DeviceTypeStep : public Core::Filter {
public:
    explicit DeviceTypeStep(DevicePtr device) : m_device(std::move(device)) {}
    Core::FilterReturn applyImpl(DevicePtr controller) const override;

private:
    DevicePtr m_device;
};

// A logical drive cached by a cache volume needs that volume healthy.
class CacheVolumeOfPrimaryLun : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr drive) const override
    {
        if (!drive->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"))
            return Core::FilterReturn();
        return FilterIsCacheVolumeStatusOK().applyImpl(drive);
    }
};

bool encrypted(const Core::Device& drive) { return drive.hasAttributeAndIs(Encryption, EncryptionOn); }

// The controller's logical drives, or an array's: at least one encrypted,
// every encrypted one passing its own steps.
Core::FilterReturn encryptedDrivesBelow(const DevicePtr& start, const DevicePtr& controller)
{
    Core::FilterReturn result;
    bool met = false;
    for (const DevicePtr& drive : logicalDriveFinder(start)) {
        if (!drive || !encrypted(*drive))
            continue;
        met = true;
        result = WriteSetEncryptionRekey::filterLogicalVolume(drive, controller);
        if (!result)
            return result;
    }
    if (!met) {
        result = NoEncryptedVolumes;
        result.Comment(NoEncryptedVolumesComment);
    }
    return result;
}

class WriteSetEncryptionRekeyFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        return WriteSetEncryptionRekey::availability(device);
    }
};

} // namespace

Core::FilterReturn WriteSetEncryptionRekey::availability(DevicePtr device)
{
    Core::FilterReturn refused;
    if (!device) {
        refused = NotApplicable;
        return refused;
    }
    const DevicePtr controller = isType(*device, ControllerType) ? device : arrayControllerFinder(device);
    if (isType(*device, NativeBlockPhysicalDriveType)) {
        refused = NotApplicable;
        return refused;
    }
    // Nothing to re-key where no controller holds the keys.
    if (!controller) {
        refused = NotApplicable;
        refused.Comment("No array controller lies at or above the device");
        return refused;
    }
    FilterChain chain(controller);
    chain.apply(FilterEncryptionStatus())
        .test([&] { return controller->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ENABLED,
                                                         Ctl::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", "Encryption is not enabled on the controller")
        .test([&] { return !controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE",
                                                          "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
              "The controller has been set up in One Button encryption mode",
              "Disable One Button Encryption by performing a factory reset")
        .apply(DeviceTypeStep(device))
        .apply(FilterEncryptionCheckControllerLockout());
    return chain.result();
}

Core::FilterReturn DeviceTypeStep::applyImpl(DevicePtr controller) const
{
    if (isType(*m_device, PhysicalDriveType))
        return WriteSetEncryptionRekey::filterPhysicalDrive(m_device, controller);
    if (isType(*m_device, ControllerType))
        return WriteSetEncryptionRekey::filterArrayController(m_device, controller);
    if (isType(*m_device, ArrayType))
        return WriteSetEncryptionRekey::filterArray(m_device, controller);
    if (isType(*m_device, LogicalDriveType))
        return WriteSetEncryptionRekey::filterLogicalVolume(m_device, controller);
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetEncryptionRekey::filterPhysicalDrive(DevicePtr, DevicePtr)
{
    Core::FilterReturn result;
    result = NotApplicable;
    result.Comment("The controller does not re-key the data key of a physical drive");
    return result;
}

Core::FilterReturn WriteSetEncryptionRekey::filterArrayController(DevicePtr device, DevicePtr controller)
{
    return encryptedDrivesBelow(device, controller);
}

Core::FilterReturn WriteSetEncryptionRekey::filterArray(DevicePtr device, DevicePtr controller)
{
    return encryptedDrivesBelow(device, controller);
}

Core::FilterReturn WriteSetEncryptionRekey::filterLogicalVolume(DevicePtr device, DevicePtr)
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const Core::Device& drive = *device;
    if (!encrypted(drive)) {
        result = NoEncryptedVolumes;
        result.Comment("The logical drive is not encrypted");
        return result;
    }
    const Common::list<DevicePtr> arrays = arrayFinderUp(device);
    const DevicePtr array = arrays.empty() ? DevicePtr() : arrays.front();
    const auto arrayIs = [&](const char* name, const char* value) {
        return array && array->hasAttributeAndIs(name, value);
    };
    const auto unsupportedArrayType = [&] {
        return array && EncryptionUnitSteps::isUnsupportedEncryptionArrayType(*array);
    };
    FilterChain chain(device);
    chain
        .test([&] { return !drive.hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_FAILED"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
              "The logical drive status is bad - ATTR_NAME_STATUS is FAILED", "Replace the failed drives/Run Heal Array")
        .apply(FilterControllerStatus())
        .apply(FilterCacheStatus())
        .apply(CacheVolumeOfPrimaryLun())
        .apply(FilterIsNotBackupSet())
        .apply(FilterTransformationCapable())
        .test([&] { return !drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                                    "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE",
              "The encrypted volume have volatile keys enabled")
        .test([&] {
            return !drive.hasAttribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS") ||
                   drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP");
        },
              "ATTR_VALUE_UNAVAILABLE_REASON_VOLATILE_KEY_BACKUP_ACTIVE", "DEK backup or restore is in progress")
        .test([&] { return !drive.hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
              "One or more volumes have a Rapid Parity Initialization in progress", "Wait for the RPI to complete")
        .test([&] { return !unsupportedArrayType(); }, "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
              "The array type is not supported for this operation - ATTR_NAME_ARRAY_TYPE is CACHE, "
              "SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN")
        .test([&] { return !arrayIs(Status, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
              "A volume is initializing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE",
              "Wait for the initialization to complete")
        .test([&] { return !arrayIs(Status, "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE",
              "The volume is erasing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE",
              "Wait for the erase to complete or cancel it");
    return chain.result();
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRekey::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionRekeyFilter>());
}

} // namespace Operations
