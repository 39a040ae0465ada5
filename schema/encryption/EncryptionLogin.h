// The steps an operation takes when it logs in to a controller's encryption
// with a password it was given: the password is taken out of the
// operation's arguments at once (overwritten where the argument list held
// it), the login is tried once, and the copy kept for it is wiped whatever
// the outcome. A refused password fails the operation's return.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "schema/encryption/Encryption.h"

#include <string>

namespace EncryptionLogin {

constexpr const char* PasswordArgument = "ATTR_NAME_ENCRYPTION_PASSWORD";

// The value of the secret argument `name` (a password or a key name) in
// `secret`, the argument itself wiped from `operation`; false (and
// `secret` empty) when it was not given.
bool takeSecret(Core::DeviceOperation& operation, const char* name, std::string& secret);

// The password argument taken the same way.
bool takePassword(Core::DeviceOperation& operation, std::string& password);

// Logs `role` in with `password`, which is wiped afterwards. On success
// `loggedInHere` becomes true; a refused password makes `result` a failure
// with the reason "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD".
bool loginWith(Encryption& encryption, Encryption::eRole role, std::string& password, bool& loggedInHere,
               Core::OperationReturn& result);

} // namespace EncryptionLogin
