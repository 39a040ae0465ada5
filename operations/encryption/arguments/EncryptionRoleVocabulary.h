// The arguments and values of the operations that log in with a password
// of their own, manage the encryption roles' capability flags and reset
// the roles, and the failure reasons of their login handling.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace ConfigMod {
namespace EncryptionRoles {

VOCABULARY_TEXT(ATTR_NAME_ENCRYPTION_PASSWORD)
VOCABULARY_TEXT(ATTR_NAME_ENCRYPTION_MYROLE)
VOCABULARY_TEXT(ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO)
VOCABULARY_TEXT(ATTR_VALUE_ENCRYPTION_MYROLE_USER)

VOCABULARY_TEXT(ATTR_NAME_ENCRYPTION_USER_CAPS_USER)

VOCABULARY_TEXT(ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT)
VOCABULARY_TEXT(ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN)
VOCABULARY_TEXT(ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED)
VOCABULARY_TEXT(ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD)

} // namespace EncryptionRoles
} // namespace ConfigMod
} // namespace Interface
