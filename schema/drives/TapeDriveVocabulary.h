// The storage module's attribute names and values of tape drives.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace TapeDrive {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_TAPE_DRIVE)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_NUMBER)

} // namespace TapeDrive
} // namespace StorageMod
} // namespace Interface
