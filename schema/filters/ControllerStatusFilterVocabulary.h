// The reasons the shared controller-status filters give when they withhold
// an operation, and the drive attribute the HBA-mode filter tests.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace ControllerStatusFilter {

VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE)
VOCABULARY_TEXT(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS)
VOCABULARY_TEXT(ATTR_NAME_DRIVE_PORTS_MATCH)
VOCABULARY_TEXT(ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE)

} // namespace ControllerStatusFilter
} // namespace StorageMod
} // namespace Interface
