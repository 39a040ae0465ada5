// The attribute names and values the report's presenter reads that no
// module of this system publishes and no device type's vocabulary holds: a
// device's place (its access id, I/O slot, bus and host-bus-adapter port),
// the state of one of a redundant pair of controllers, the version the root
// device may carry, and the device types of other systems' trees. The
// presenter's tables and the report generator name them through these
// constants; a device that carries one is presented by it.
#pragma once

#include "core/module/VocabularyText.h"

namespace KVXSDL_PRIVATE {
namespace PresenterVocabulary {

VOCABULARY_TEXT(ATTR_NAME_ACCESS_ID)
VOCABULARY_TEXT(ATTR_NAME_IO_SLOT)
VOCABULARY_TEXT(ATTR_NAME_BUS)
VOCABULARY_TEXT(ATTR_NAME_HBA_PORT)

VOCABULARY_TEXT(ATTR_NAME_REDUNDANT_STATE)
VOCABULARY_TEXT(ATTR_VALUE_REDUNDANT_STATE_ACTIVE)
VOCABULARY_TEXT(ATTR_VALUE_REDUNDANT_STATE_STANDBY)

VOCABULARY_TEXT(ATTR_NAME_TORNVEX_VERSION)

VOCABULARY_TEXT(ATTR_VALUE_TYPE_EVENT_LOG)
VOCABULARY_TEXT(ATTR_VALUE_TYPE_EVENT_LOG_ENTRY)
VOCABULARY_TEXT(ATTR_VALUE_TYPE_INITIATOR)
VOCABULARY_TEXT(ATTR_VALUE_TYPE_STORAGE_SYSTEM)

} // namespace PresenterVocabulary
} // namespace KVXSDL_PRIVATE
