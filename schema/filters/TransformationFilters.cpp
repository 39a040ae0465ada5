#include "schema/filters/TransformationFilters.h"

#include "core/devicemodel/Device.h"
#include "core/memo/DeviceSearchMemo.h"
#include "schema/search/ControllerFinders.h"
#include "core/filters/FilterRefusal.h"

#include <initializer_list>

namespace {

using Core::refuse;

constexpr const char* Status = "ATTR_NAME_STATUS";

// The array the device is or lies in: itself or its nearest ancestor of
// the array type.
Common::shared_ptr<Core::Device> arrayOf(const Common::shared_ptr<Core::Device>& device)
{
    for (Common::shared_ptr<Core::Device> at = device; at; at = at->pParent())
        if (at->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"))
            return at;
    return Common::shared_ptr<Core::Device>();
}

bool encryptedDriveBusy(const Core::Device& drive)
{
    for (const char* flag : {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT",
                             "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING",
                             "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING",
                             "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING"})
        if (drive.hasAttributeAndIsTrue(flag))
            return true;
    for (const char* status : {"ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED",
                               "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING", "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
                               "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"})
        if (drive.hasAttributeAndIs(Status, status))
            return true;
    return false;
}

} // namespace

Core::FilterReturn FilterCacheStatus::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    // The controller's alone: shared between the devices below it while a
    // search memo keeps it.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    static const char kind = 0;
    return Core::rememberedAnswer(controller, &kind, [&] {
        Core::FilterReturn result;
        if (!controller)
            return result;
        if (!controller->hasAttributeAndIs("ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT",
                                           "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE") &&
            !controller->hasAttributeAndIs("ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK") &&
            !controller->hasAttributeAndIs("ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK",
                   "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)", nullptr);
            return result;
        }
        if (controller->hasAttributeAndIs("ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK",
                   "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE", nullptr);
        return result;
    });
}

Core::FilterReturn FilterTransformationCapable::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    if (!device)
        return Core::FilterReturn();
    // Worked out from the device, its array, its controller and the logical
    // drives of the array alone: the several filters of one device that
    // chain this test share the answer while a search memo keeps it.
    static const char kind = 0;
    return Core::rememberedAnswer(device, &kind, [&] { return ofDevice(device); });
}

Core::FilterReturn FilterTransformationCapable::ofDevice(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> array = arrayOf(device);
    if (array && array->hasAttributeAndIs("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING",
               "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE",
               "Wait for the transformation to complete");
        return result;
    }
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (array && controller &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE")) {
        const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(array);
        for (const auto& drive : *logicalDrives) {
            if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON") &&
                encryptedDriveBusy(*drive)) {
                refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK",
                       "The logical drive status is not OK", nullptr);
                return result;
            }
        }
    }
    if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT",
               "The logical drive is encrypted but controller encryption is OFF", "Enable encryption on the controller");
        return result;
    }
    if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_NOT_CONFIGURED")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED",
               "The logical drive status is bad - ATTR_NAME_STATUS = NOT_CONFIGURED",
               "Can occur when a logical drive is deleted after an erase");
        return result;
    }
    if (controller) {
        const std::string size = controller->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE");
        if ((size.empty() || size == "0") &&
            !controller->hasAttributeAndIsTrue("ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT"))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO",
                   "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist",
                   "Repair or add a cache board");
    }
    return result;
}
