#include "schema/filters/ArrayTransformationFilters.h"

#include "core/devicemodel/Device.h"
#include "core/memo/DeviceSearchMemo.h"
#include "schema/search/ControllerFinders.h"

#include <initializer_list>

namespace {

constexpr const char* Status = "ATTR_NAME_STATUS";

// The first logical drive of the array whose full stripe is too large for
// the transformation memory decides, with the comment given. The answer is
// the array's alone: the filters of each of its logical drives share it
// while a search memo keeps it (under `kind`, one per comment).
Core::FilterReturn stripeTooLarge(const Common::shared_ptr<Core::Device>& array, const char* comment,
                                  const void* kind)
{
    return Core::rememberedAnswer(array, kind, [&] {
        Core::FilterReturn result;
        if (!array)
            return result;
        const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(array);
        for (const Common::shared_ptr<Core::Device>& drive : *logicalDrives)
            if (drive->hasAttributeAndIsTrue("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM";
                result.Comment(comment);
                break;
            }
        return result;
    });
}

bool lockedByEncryptionState(const Core::Device& drive)
{
    for (const char* status :
         {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY",
          "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING",
          "ATTR_VALUE_STATUS_UNKNOWN", "ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE"})
        if (drive.hasAttributeAndIs(Status, status))
            return true;
    return false;
}

// Failed, locked and key-restoring logical drives of the array.
Core::FilterReturn logicalDriveStatus(const Common::shared_ptr<Core::Device>& array)
{
    Core::FilterReturn result;
    if (!array)
        return result;
    const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(array);
    const Core::DeviceList& drives = *logicalDrives;
    for (const Common::shared_ptr<Core::Device>& drive : drives)
        if (drive->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_FAILED")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE";
            result.Comment("One or more logical drives have failed - ATTR_NAME_STATUS = FAILED");
            result.Advice("Replace the failed physical drives or perform Heal Array");
            return result;
        }
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        if (lockedByEncryptionState(*drive)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT";
            result.Comment("The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or "
                           "ENCRYPTED_VOLUME_WITHOUT_KEY or ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or "
                           "PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or UNKNOWN");
            break;
        }
        const char* keys = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
        if (drive->hasAttribute(keys) &&
            !drive->hasAttributeAndIs(keys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("DEK backup/restore is in progress");
            break;
        }
    }
    return result;
}

} // namespace

Core::FilterReturn FilterArrayLDTransformStatus::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    static const char kind = 0;
    return stripeTooLarge(array, "The volume full stripe size is larger than the controller transformation memory",
                          &kind);
}

Core::FilterReturn FilterArrayTransformationCapable::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    static const char kind = 0;
    return stripeTooLarge(array, "A logical drive in the array has a stripe size too large to transform", &kind);
}

Core::FilterReturn FilterArrayLDStatus::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    // The array's alone, shared as the stripe tests' answers are.
    static const char kind = 0;
    return Core::rememberedAnswer(array, &kind, [&] { return logicalDriveStatus(array); });
}
