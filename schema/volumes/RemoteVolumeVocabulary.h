// The storage module's attribute names and values of remote volumes.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace RemoteVolume {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_REMOTE_VOLUME)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)
VOCABULARY_TEXT(ATTR_NAME_VOLUME_NUMBER)
VOCABULARY_TEXT(ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)

} // namespace RemoteVolume
} // namespace StorageMod
} // namespace Interface
