// The storage module's attribute names and values of parity groups.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace ParityGroup {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_PARITY_GROUP)
VOCABULARY_TEXT(ATTR_NAME_PARITY_GROUP_NUMBER)

} // namespace ParityGroup
} // namespace StorageMod
} // namespace Interface
