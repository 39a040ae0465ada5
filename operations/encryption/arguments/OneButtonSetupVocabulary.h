// The argument of the one-button encryption setup and its two values.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace ConfigMod {
namespace Encryption {

VOCABULARY_TEXT(ATTR_NAME_ENCRYPTION_ENCODE_DATA)
VOCABULARY_TEXT(ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE)
VOCABULARY_TEXT(ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE)

} // namespace Encryption
} // namespace ConfigMod
} // namespace Interface
