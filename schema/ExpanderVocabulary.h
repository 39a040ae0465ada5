// The storage module's attribute names and values of SAS expanders.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace Expander {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_EXPANDER)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_NUMBER)

} // namespace Expander
} // namespace StorageMod
} // namespace Interface
