// The attribute names of a physical drive's identify section in the
// diagnostic data: the meta-value names of its members and the names of
// its flag bit entries, each a text equal to its name.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace DiagnosticMod {
namespace PhysicalDrive {

VOCABULARY_TEXT(ATTR_NAME_STAMPED)
VOCABULARY_TEXT(ATTR_VALUE_STAMPED_YES)
VOCABULARY_TEXT(ATTR_VALUE_STAMPED_NO)
VOCABULARY_TEXT(ATTR_NAME_LAST_FAILURE_REASON)
VOCABULARY_TEXT(ATTR_NAME_ROTATIONAL_SPEED)
VOCABULARY_TEXT(ATTR_NAME_INTERFACE)
VOCABULARY_TEXT(ATTR_NAME_VORN_SUPPORT)
VOCABULARY_TEXT(ATTR_NAME_NEGOTIATED_LINK_RATE)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_FLAG)
VOCABULARY_TEXT(ATTR_NAME_ENCRYPTION_FLAGS)
VOCABULARY_TEXT(ATTR_NAME_MISC_DRIVE_FLAGS)

} // namespace PhysicalDrive
} // namespace DiagnosticMod
} // namespace Interface
