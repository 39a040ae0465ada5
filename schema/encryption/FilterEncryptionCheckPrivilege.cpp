#include "schema/encryption/FilterEncryptionCheckPrivilege.h"

#include "core/devicemodel/Device.h"
#include "schema/encryption/FilterEncryptionStatus.h"

Core::FilterReturn FilterEncryptionCheckPrivilege::applyImpl(Common::shared_ptr<Core::Device>) const
{
    return Core::FilterReturn();
}

Core::FilterReturn FilterEncryptionCheckPrivilege::applyImpl(Common::shared_ptr<Core::Device> device,
                                                             Encryption::eCapability capability) const
{
    Core::FilterReturn result;
    Encryption encryption(device);
    if (encryption.CanDo(capability))
        return result;
    // A login that has timed out grants nothing; where its role has the
    // right, logging in again is what is missing.
    if (encryption.IsLoggedIn() && encryption.LoginHasTimedOut() && encryption.HeldLoginCanDo(capability)) {
        refuseTimedOutLogin(result);
        return result;
    }
    result = "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE";
    result.Comment("The logged in user does not have the ability to run the requested operation - "
                   "ENCRYPTION_ROLE_ATTRIBUTES");
    result.Advice("Logout and then log back in as the CRYPTO user");
    return result;
}
