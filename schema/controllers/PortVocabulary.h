// The storage module's attribute names and values of controller ports.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace Port {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_PORT)
VOCABULARY_TEXT(ATTR_NAME_PORT_ID)
VOCABULARY_TEXT(ATTR_NAME_PORT_NAME)
VOCABULARY_TEXT(ATTR_NAME_PORT_LOCATION)

// The connection number port discovery stores as an 8-bit value.
VOCABULARY_TEXT(ATTR_NAME_PORT_CONNECTION_NUMBER)

VOCABULARY_TEXT(ATTR_NAME_DRIVE_CONNECTOR_PHY0)
VOCABULARY_TEXT(ATTR_VALUE_PORT_LOCATION_EXTERNAL)
VOCABULARY_TEXT(ATTR_VALUE_PORT_LOCATION_INTERNAL)
VOCABULARY_TEXT(ATTR_NAME_PORT_MODE_SUPPORT_BITMAP)
} // namespace Port
} // namespace StorageMod
} // namespace Interface
