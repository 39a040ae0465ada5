// Names of the devices below a controller that the controller's counts
// read, as the reads of those devices publish them.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace BelowController {

VOCABULARY_TEXT(ATTR_NAME_LOGICAL_DRIVE_TYPE)
VOCABULARY_TEXT(ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA)
VOCABULARY_TEXT(ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)
VOCABULARY_TEXT(ATTR_NAME_CACHE_WRITE_POLICY)
VOCABULARY_TEXT(ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK)
VOCABULARY_TEXT(ATTR_NAME_DRIVE_EXPOSED_TO_OS)
VOCABULARY_TEXT(ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE)
VOCABULARY_TEXT(ASSOCIATION_DATA_DRIVE)

} // namespace BelowController
} // namespace StorageMod
} // namespace Interface
