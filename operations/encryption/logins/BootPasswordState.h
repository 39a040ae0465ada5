// The boot-password state a controller publishes, as the boot-password
// operations test it.
#pragma once

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {
namespace BootPasswordState {

// A boot password exists, suspended or not.
inline bool isSet(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET,
                                        "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE");
}

inline bool isSuspended(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(
        Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
        "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE");
}

constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

// The steps both boot-password filters begin with: no one-button mode, a
// crypto-officer password with a live login, and a boot password.
inline void firstSteps(FilterChain& chain)
{
    const Common::shared_ptr<Core::Device> device = chain.device();
    chain.apply(FilterEncryptionCheckControllerOneButtonMode())
        .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
        .test([device] { return isSet(*device); }, NotApplicable);
}

} // namespace BootPasswordState
} // namespace Operations
