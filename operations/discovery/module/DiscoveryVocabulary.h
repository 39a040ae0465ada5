// Names the discoveries and associations of this layer use beside the
// device classes' own vocabularies: the associations they build, the
// logical drive's level they read and the reason their filters give.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace Discovery {

VOCABULARY_TEXT(ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE)
VOCABULARY_TEXT(ASSOCIATION_ACTIVE_SPARE)
VOCABULARY_TEXT(ASSOCIATION_DATA_DRIVE)
VOCABULARY_TEXT(ASSOCIATION_PORT_DEVICE)

VOCABULARY_TEXT(ATTR_NAME_RAID)
VOCABULARY_TEXT(ATTR_NAME_LOGICAL_DRIVE_COUNT)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED)

} // namespace Discovery
} // namespace StorageMod
} // namespace Interface
