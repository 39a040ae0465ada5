// The storage module's attribute names and values of array controllers in
// external storage boxes.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace ExternalArrayController {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_NUMBER)
VOCABULARY_TEXT(ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)

// What external-controller discovery publishes from the identify reply and
// the device identification page.
VOCABULARY_TEXT(ATTR_NAME_VENDOR_ID)
VOCABULARY_TEXT(ATTR_NAME_PRODUCT_ID)
VOCABULARY_TEXT(ATTR_NAME_FIRMWARE_REVISION)
VOCABULARY_TEXT(ATTR_NAME_CONTROLLER_PORT)
VOCABULARY_TEXT(ATTR_VALUE_CONTROLLER_PORT_UNKNOWN)
VOCABULARY_TEXT(ATTR_NAME_WWID)
VOCABULARY_TEXT(ATTR_NAME_ACTIVE_PORT)
VOCABULARY_TEXT(ATTR_NAME_ENCLOSURE_ADDRESS)
VOCABULARY_TEXT(ATTR_NAME_TBM_ADDRESS)

} // namespace ExternalArrayController
} // namespace StorageMod
} // namespace Interface
