#include "operations/encryption/volumes/EncryptionUnitLogin.h"

#include "core/operations/OperationFailure.h"
#include "schema/encryption/EncryptionLogin.h"

#include <string>

namespace Operations {
namespace EncryptionUnitLogin {

Encryption::eRole chosenRole(const Core::DeviceOperation& operation)
{
    return operation.hasArgumentAndIs("ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_USER")
               ? Encryption::USER
               : Encryption::CRYPTO_OFFICER;
}

bool hasUsableLogin(Encryption& encryption) { return encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired(); }

void handleLogin(Core::DeviceOperation& operation, Encryption& encryption, bool& loggedInHere,
                 Core::OperationReturn& result)
{
    // The password leaves the argument list whether it is used or not.
    std::string password;
    const bool given = EncryptionLogin::takePassword(operation, password);
    if (encryption.IsLoggedIn()) {
        if (encryption.LoginHasTimedOut())
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
        wipeSecret(password);
        return;
    }
    if (!given) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN");
        return;
    }
    const Encryption::eRole role = chosenRole(operation);
    if (encryption.ExceededLoginAttempts(role)) {
        wipeSecret(password);
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED");
        return;
    }
    EncryptionLogin::loginWith(encryption, role, password, loggedInHere, result);
}

} // namespace EncryptionUnitLogin
} // namespace Operations
