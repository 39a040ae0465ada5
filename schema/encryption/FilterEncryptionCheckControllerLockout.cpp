#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

Core::FilterReturn FilterEncryptionCheckControllerLockout::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (device && device->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                                            "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED";
        result.Comment("The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS "
                       "(pBootPasswordStatus->wStatus & BIT1)");
        result.Advice("Enter or remove the boot-time controller password");
    }
    return result;
}
