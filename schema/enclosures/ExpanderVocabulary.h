// The storage module's attribute names and values of SAS expanders.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace Expander {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_EXPANDER)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_NUMBER)

VOCABULARY_TEXT(ATTR_NAME_ATA_COMMAND)
VOCABULARY_TEXT(ATTR_NAME_ATA_REQUEST)
VOCABULARY_TEXT(ATTR_NAME_SMP_COMMAND)
VOCABULARY_TEXT(ATTR_NAME_SMP_REQUEST)
} // namespace Expander
} // namespace StorageMod
} // namespace Interface
