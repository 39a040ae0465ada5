// The storage module's attribute names and values of drives the operating
// system reaches directly.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace NonBrisnelPhysicalDrive {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE)

VOCABULARY_TEXT(ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST)
} // namespace NonBrisnelPhysicalDrive
} // namespace StorageMod
} // namespace Interface
