#include "schema/encryption/EncryptionLogin.h"

#include "core/operations/OperationFailure.h"

namespace EncryptionLogin {

bool takeSecret(Core::DeviceOperation& operation, const char* name, std::string& secret)
{
    wipeSecret(secret);
    if (!operation.hasArgument(name))
        return false;
    secret = operation.getArgValue(name);
    operation.WipeArgument(name);
    return true;
}

bool takePassword(Core::DeviceOperation& operation, std::string& password)
{
    return takeSecret(operation, PasswordArgument, password);
}

bool loginWith(Encryption& encryption, Encryption::eRole role, std::string& password, bool& loggedInHere,
               Core::OperationReturn& result)
{
    const bool in = encryption.Login(role, password);
    wipeSecret(password);
    if (in)
        loggedInHere = true;
    else
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD");
    return in;
}

} // namespace EncryptionLogin
