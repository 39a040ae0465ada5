// The storage module's attribute names and values of array controllers in
// external storage boxes.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace ExternalArrayController {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_NUMBER)
VOCABULARY_TEXT(ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)

} // namespace ExternalArrayController
} // namespace StorageMod
} // namespace Interface
