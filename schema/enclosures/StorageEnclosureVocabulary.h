// The storage module's attribute names and values of storage enclosures.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace StorageEnclosure {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)
VOCABULARY_TEXT(ATTR_NAME_BOX)
VOCABULARY_TEXT(ATTR_NAME_SERIAL_NUMBER)

} // namespace StorageEnclosure
} // namespace StorageMod
} // namespace Interface
