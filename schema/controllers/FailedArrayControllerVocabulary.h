// The storage module's attribute names and values of a controller that the
// operating system lists but that cannot be used.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace FailedArrayController {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER)
VOCABULARY_TEXT(ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)

} // namespace FailedArrayController
} // namespace StorageMod
} // namespace Interface
