// The login handling of the operations that encrypt a unit or return it to
// plaintext. A live login of either role is used as it is; one that has
// been idle past the time-out fails the operation without a new login,
// even when a password is given. With nobody logged in, the password
// argument is required, the role is the user when
// "ATTR_NAME_ENCRYPTION_MYROLE" says "ATTR_VALUE_ENCRYPTION_MYROLE_USER"
// and the crypto officer otherwise, a role with no attempts left fails,
// and the login is tried once. Each failure replaces the whole return.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "schema/encryption/Encryption.h"

namespace Operations {
namespace EncryptionUnitLogin {

// `loggedInHere` becomes true only when this call logged in; the caller
// logs out at the end of its visit when it is.
void handleLogin(Core::DeviceOperation& operation, Encryption& encryption, bool& loggedInHere,
                 Core::OperationReturn& result);

// The role named by the operation's "ATTR_NAME_ENCRYPTION_MYROLE".
Encryption::eRole chosenRole(const Core::DeviceOperation& operation);

// Whether a login that may be used is open: logged in and not idle past
// the time-out.
bool hasUsableLogin(Encryption& encryption);

} // namespace EncryptionUnitLogin
} // namespace Operations
