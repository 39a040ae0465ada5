#include "schema/FilterArrayLDStatus.h"

#include "core/KAVUModVocabulary.h"
#include "schema/ControllerFinders.h"
#include "schema/DevicesDown.h"

namespace {

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* KeysVolatileStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";

// Logical-drive states in which the controller's encryption forbids
// configuration changes, in the order they are looked for.
constexpr const char* LockedStates[] = {
    "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF",
    "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY",
    "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION",
    "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING",
    "ATTR_VALUE_STATUS_UNKNOWN",
    "ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE",
};

bool inLockedState(const Core::Device& drive)
{
    for (const char* state : LockedStates)
        if (drive.hasAttributeAndIs(Status, state))
            return true;
    return false;
}

} // namespace

Core::FilterReturn FilterArrayLDStatus::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device)
        return result;
    if (!Schema::devicesDown(device, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                      {Status, "ATTR_VALUE_STATUS_FAILED"}})
             .empty()) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE";
        result.Comment("One or more logical drives have failed - ATTR_NAME_STATUS = FAILED");
        result.Advice("Replace the failed physical drives or perform Heal Array");
        return result;
    }
    for (const auto& drive : logicalDriveFinder(device)) {
        if (inLockedState(*drive)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT";
            result.Comment("The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or "
                           "ENCRYPTED_VOLUME_WITHOUT_KEY or ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or "
                           "PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or UNKNOWN");
            return result;
        }
        if (drive->hasAttribute(KeysVolatileStatus) &&
            !drive->hasAttributeAndIs(KeysVolatileStatus,
                                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("DEK backup/restore is in progress");
            return result;
        }
    }
    return result;
}
