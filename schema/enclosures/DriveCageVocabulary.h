// The storage module's attribute names and values of drive cages.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace DriveCage {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_DRIVE_CAGE)
VOCABULARY_TEXT(ATTR_NAME_PORT)

} // namespace DriveCage
} // namespace StorageMod
} // namespace Interface
