#include "schema/encryption/FilterEncryptionStatus.h"

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "core/filters/FilterRefusal.h"

namespace {

using Core::refuse;

namespace Ctl = Interface::StorageMod::ArrayController;

constexpr const char* SupportedTrue = "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE";
constexpr const char* SelfTestFailed = "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED";
constexpr const char* CryptoPasswordSetTrue = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE";

constexpr const char* NotSupportedReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED";
constexpr const char* NotSupportedComment = "Encryption is not supported on this controller";
constexpr const char* SelfTestReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED";
constexpr const char* SelfTestComment =
    "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)";
constexpr const char* SelfTestAdvice = "Replace the controller";
constexpr const char* NoPasswordReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET";
constexpr const char* NoPasswordComment = "There is no password set for the crypto officer on this controller";
constexpr const char* NoPasswordAdvice = "Initialize the controller encryption setup";
constexpr const char* NeedsLoginReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN";
constexpr const char* NeedsLoginComment = "There is no encryption user logged in on this controller";
constexpr const char* TimeoutReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT";
constexpr const char* TimeoutComment =
    "There is an encryption user logged in on this controller but the login has timed out";
constexpr const char* LoginAdvice = "Log in to the controller";

} // namespace

Core::FilterReturn FilterEncryptionStatus::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device || !device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_SUPPORTED, SupportedTrue)) {
        refuse(result, NotSupportedReason, NotSupportedComment, nullptr);
        return result;
    }
    if (device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, SelfTestFailed))
        refuse(result, SelfTestReason, SelfTestComment, SelfTestAdvice);
    return result;
}

Core::FilterReturn
FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result = FilterEncryptionStatus().applyImpl(device);
    if (!result)
        return result;
    if (!device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, CryptoPasswordSetTrue)) {
        refuse(result, NoPasswordReason, NoPasswordComment, NoPasswordAdvice);
        return result;
    }
    // A device that is not an array controller binds no login: it has
    // nobody logged in.
    Encryption encryption(device);
    if (!encryption.IsLoggedIn()) {
        refuse(result, NeedsLoginReason, NeedsLoginComment, LoginAdvice);
        return result;
    }
    if (!encryption.CheckTimeoutNotExpired())
        refuseTimedOutLogin(result);
    return result;
}

void refuseTimedOutLogin(Core::FilterReturn& result) { refuse(result, TimeoutReason, TimeoutComment, LoginAdvice); }
