// The texts of the enclosure processor's zoning switch.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace ConfigMod {
namespace SEP {

VOCABULARY_TEXT(OPERATION_WRITE_SET_SEP_ZONING)
VOCABULARY_TEXT(OPERATION_READ_SEP_ZONING)
VOCABULARY_TEXT(ATTR_NAME_ENABLE_SEP_ZONING)
VOCABULARY_TEXT(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE)
VOCABULARY_TEXT(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE)

} // namespace SEP
} // namespace ConfigMod
} // namespace Interface
