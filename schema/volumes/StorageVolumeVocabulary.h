// The storage module's attribute names and values of operating-system
// volumes, and the association that links a logical drive to its volume.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace StorageVolume {

VOCABULARY_TEXT(ASSOCIATION_STORAGE_VOLUME_DEVICE)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_IN_USE)
VOCABULARY_TEXT(ATTR_VALUE_VOLUME_IN_USE_TRUE)
VOCABULARY_TEXT(ATTR_VALUE_VOLUME_IN_USE_FALSE)
VOCABULARY_TEXT(ATTR_VALUE_VOLUME_IN_USE_UNKNOWN)

} // namespace StorageVolume
} // namespace StorageMod
} // namespace Interface
