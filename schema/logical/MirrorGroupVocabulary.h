// The storage module's attribute names and values of mirror groups.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace MirrorGroup {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_MIRROR_GROUP)
VOCABULARY_TEXT(ATTR_NAME_MIRROR_GROUP_NUMBER)

} // namespace MirrorGroup
} // namespace StorageMod
} // namespace Interface
