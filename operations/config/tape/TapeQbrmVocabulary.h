// The texts of the tape drives' quick bootable recovery mode switches: the
// reasons a switch is not offered. The mode values themselves are those the
// tape-drive discovery publishes in "ATTR_NAME_QBRM_MODE".
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace ConfigMod {
namespace TapeDrive {

VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_QBRM_NOT_SUPPORTED)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_DISABLED)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_ENABLED)

} // namespace TapeDrive
} // namespace ConfigMod
} // namespace Interface
