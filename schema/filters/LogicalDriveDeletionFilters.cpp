#include "schema/filters/LogicalDriveDeletionFilters.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/TransformationFilters.h"
#include "core/filters/FilterRefusal.h"

namespace {

using Core::refuse;

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* LastDeleteable = "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE";
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* CachingAssociation = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* CacheLun = "ATTR_NAME_CACHE_LUN";

Core::DeviceList devicesBelow(const Common::shared_ptr<Core::Device>& start, const char* name, const char* value)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(name, value));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

Common::shared_ptr<Core::Device> arrayAbove(const Common::shared_ptr<Core::Device>& device)
{
    for (Common::shared_ptr<Core::Device> at = device; at; at = at->pParent())
        if (at->hasAttributeAndIs(TypeName, "ATTR_VALUE_TYPE_ARRAY"))
            return at;
    return Common::shared_ptr<Core::Device>();
}

bool isPrimary(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(CachingAssociation, "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
}

bool isCache(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(CachingAssociation, "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN");
}

} // namespace

Core::FilterReturn FilterIsNotCaching::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    // The controller's alone: shared between the devices below it while a
    // search memo keeps it.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    static const char kind = 0;
    return Core::rememberedAnswer(controller, &kind, [&] {
        Core::FilterReturn result;
        if (!controller || !controller->hasAttribute("ATTR_NAME_CACHE_ARRAY_COUNT"))
            return result;
        if (Common::toWord(controller->getValueFor("ATTR_NAME_CACHE_ARRAY_COUNT")) != 0 ||
            Common::toWord(controller->getValueFor("ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT")) != 0)
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE",
                   "The array controller currently has a Orvane array", "Delete the Orvane on this controller");
        return result;
    });
}

Core::FilterReturn FilterDeleteableLogicalDrive::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    // A logical drive lies under an array under a controller; without
    // them nothing can be judged.
    const Common::shared_ptr<Core::Device> array = arrayAbove(device);
    if (!controller || !array) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
        return result;
    }

    // 1
    if (!controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE") &&
        (isPrimary(*device) || isCache(*device))) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING",
               "This volume is using SSD Caching, but the controller reports it does not support SSD Caching",
               "Use Clear Configuration");
        return result;
    }
    // 2
    if (!device->hasAttribute(DriveNumber) || !array->hasAttribute(LastDeleteable)) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
        return result;
    }
    const std::string number = device->getValueFor(DriveNumber);
    const bool last = array->getValueFor(LastDeleteable) == number;
    // 3
    if (controller->hasAttribute("ATTR_NAME_CACHE_ARRAY_COUNT_ERROR")) {
        std::string lastCacheLabel;
        for (const auto& candidate : devicesBelow(controller, TypeName, "ATTR_VALUE_TYPE_ARRAY"))
            if (candidate->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
                lastCacheLabel = candidate->getValueFor("ATTR_NAME_ARRAY_LABEL");
        if (array->getValueFor("ATTR_NAME_ARRAY_LABEL") != lastCacheLabel) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_ARRAY",
                   "There is more than one cache array, and this logical volume is not in the last one",
                   "Find the last cache array and delete it");
            return result;
        }
    }
    // 4
    if (isPrimary(*device)) {
        if (!last) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY");
            return result;
        }
        const std::string cacheLun = device->getValueFor(CacheLun);
        if (!m_nested && device->hasAttribute(CacheLun) && cacheLun != number) {
            Core::DeviceFinder finder(controller);
            finder.AddAttribute(Core::Attribute(DriveNumber, cacheLun));
            const Common::shared_ptr<Core::Device> cache = finder.find(Core::DeviceFinder::DOWN);
            if (cache && !FilterDeleteableLogicalDrive(true).applyImpl(cache)) {
                const Common::shared_ptr<Core::Device> cacheArray = arrayAbove(cache);
                if (!cacheArray || cacheArray->getValueFor(LastDeleteable) != cacheLun) {
                    refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY");
                    return result;
                }
            }
        }
    }
    // 5
    if (isCache(*device)) {
        if (!last) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY");
            return result;
        }
        if (!device->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP")) {
            if (device->hasAttributeAndIs("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK")) {
                refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK");
                return result;
            }
            if (device->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_FLUSHING")) {
                refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_FLUSHING");
                return result;
            }
        }
    }
    // 6
    if (!last) {
        result = FilterChain(device)
                     .apply(FilterControllerStatus())
                     .apply(FilterTransformationCapable())
                     .apply(FilterCacheStatus())
                     .apply(FilterIsNotCaching())
                     .result();
        if (!result)
            return result;
    }
    // 7
    if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_NOT_CONFIGURED")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED");
        return result;
    }
    if (!last) {
        // 8
        const std::string arrayStatus =
            array->hasAttribute(Status) ? array->getValueFor(Status) : std::string("ATTR_VALUE_STATUS_OK");
        if (arrayStatus == "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE") {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE");
            return result;
        }
        if (arrayStatus != "ATTR_VALUE_STATUS_OK") {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
                   "The array status is not OK - ATTR_NAME_STATUS != OK");
            return result;
        }
        // 9
        if (!controller->hasAttributeAndIs("ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
            return result;
        }
        // 10
        const Core::DeviceList drives = devicesBelow(array, TypeName, "ATTR_VALUE_TYPE_LOGICAL_DRIVE");
        std::size_t failed = 0;
        bool otherFailed = false;
        for (const auto& drive : drives) {
            if (!drive->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_FAILED"))
                continue;
            ++failed;
            if (drive->getValueFor(DriveNumber) != number)
                otherFailed = true;
        }
        if (failed >= 2 || otherFailed) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE");
            return result;
        }
        // 11
        if (device->hasAttribute("ATTR_NAME_DATA_OFFSET")) {
            const unsigned long long offset = Common::toQWord(device->getValueFor("ATTR_NAME_DATA_OFFSET"));
            for (const auto& drive : drives) {
                if (!drive->hasAttribute("ATTR_NAME_DATA_OFFSET") ||
                    Common::toQWord(drive->getValueFor("ATTR_NAME_DATA_OFFSET")) <= offset)
                    continue;
                if (drive->hasAttributeAndIsTrue("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM")) {
                    refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                           "A logical drive with a higher offset has a full stripe size which is larger than the "
                           "controller transformation memory");
                    return result;
                }
            }
        }
    }
    // 12
    const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
    if (logicalDrive != nullptr && logicalDrive->isLogicalDriveInUse())
        refuse(result, logicalDrive->isLogicalDriveUseUnknown() ? "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN"
                                                                : "ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS");
    return result;
}
