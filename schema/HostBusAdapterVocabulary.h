// The storage module's attribute names and values of host bus adapters: the
// type value and the identifying attributes adapter discovery publishes.
#pragma once

#include "core/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace HostBusAdapter {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_HBA)
VOCABULARY_TEXT(ATTR_NAME_WWN_PORT)
VOCABULARY_TEXT(ATTR_NAME_SAS_ADDRESS)
VOCABULARY_TEXT(ATTR_NAME_PCI_DOMAIN)
VOCABULARY_TEXT(ATTR_NAME_PCI_BUS)
VOCABULARY_TEXT(ATTR_NAME_PCI_DEVICE)
VOCABULARY_TEXT(ATTR_NAME_PCI_FUNCTION)
VOCABULARY_TEXT(ATTR_NAME_DEVICE_ID)
VOCABULARY_TEXT(ATTR_NAME_SUBSYSTEM_ID)
VOCABULARY_TEXT(ATTR_NAME_MARKETING_NAME)

} // namespace HostBusAdapter
} // namespace StorageMod
} // namespace Interface
