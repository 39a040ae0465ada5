#include "schema/EncryptionLogin.h"

namespace EncryptionLogin {

bool takePassword(Core::DeviceOperation& operation, std::string& password)
{
    wipeSecret(password);
    if (!operation.hasArgument(PasswordArgument))
        return false;
    password = operation.getArgValue(PasswordArgument);
    operation.WipeArgument(PasswordArgument);
    return true;
}

void fail(Core::OperationReturn& result, const char* reason)
{
    result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    if (reason != nullptr)
        result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", reason));
}

bool loginWith(Encryption& encryption, Encryption::eRole role, std::string& password, bool& loggedInHere,
               Core::OperationReturn& result)
{
    const bool in = encryption.Login(role, password);
    wipeSecret(password);
    if (in)
        loggedInHere = true;
    else
        fail(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD");
    return in;
}

} // namespace EncryptionLogin
