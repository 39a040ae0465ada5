// The storage module's attribute names and values that the storage volume
// node publishes, beside the volume texts of StorageVolumeVocabulary.h.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace StorageVolume {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_STORAGE_VOLUME)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_MODEL)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_SERIAL_NUMBER)
VOCABULARY_TEXT(ATTR_NAME_DRIVE_ACCESS_NAME)

} // namespace StorageVolume
} // namespace StorageMod
} // namespace Interface
