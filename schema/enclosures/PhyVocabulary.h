// The storage module's attribute names and values of SAS phys.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace Phy {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_PHY)
VOCABULARY_TEXT(ATTR_NAME_PHY_NUMBER)

} // namespace Phy
} // namespace StorageMod
} // namespace Interface
