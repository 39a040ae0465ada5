#include "operations/encryption/logins/RoleServicesFilter.h"

#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {
namespace RoleServices {

namespace Ctl = Interface::StorageMod::ArrayController;

Core::FilterReturn availability(const Common::shared_ptr<Core::Device>& controller, const char* disabledComment,
                                Encryption::eCapability right)
{
    if (!controller)
        return Core::FilterReturn();
    const Core::Device& device = *controller;
    Encryption encryption(controller);
    FilterChain chain(controller);
    chain.apply(FilterEncryptionCheckControllerOneButtonMode())
        .apply(FilterEncryptionStatus())
        .test([&] { return device.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ENABLED, Ctl::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE); },
              "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", disabledComment)
        .test([&] {
            return device.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                            "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE") ||
                   device.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET,
                                            "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE");
        },
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET")
        .test([&] { return encryption.IsLoggedIn(); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN")
        .test([&] { return encryption.CheckTimeoutNotExpired(); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT")
        .privilege(right);
    return chain.result();
}

} // namespace RoleServices
} // namespace Operations
