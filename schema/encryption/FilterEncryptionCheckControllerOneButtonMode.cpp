#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

Core::FilterReturn FilterEncryptionCheckControllerOneButtonMode::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (device && device->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE,
                                            "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE";
        result.Comment("The controller has been set up in One Button encryption mode");
        result.Advice("Disable One Button Encryption by performing a factory reset");
    }
    return result;
}
