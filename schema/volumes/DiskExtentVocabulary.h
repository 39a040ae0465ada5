// The storage module's attribute names and values of disk extents.
#pragma once

#include "core/module/VocabularyText.h"

namespace Interface {
namespace StorageMod {
namespace DiskExtent {

VOCABULARY_TEXT(ATTR_VALUE_TYPE_DISK_EXTENT)
VOCABULARY_TEXT(ATTR_NAME_DISK_EXTENT_NUMBER)
VOCABULARY_TEXT(ATTR_NAME_DISK_EXTENT_OFFSET)
VOCABULARY_TEXT(ATTR_NAME_DISK_EXTENT_SIZE)
VOCABULARY_TEXT(ATTR_NAME_DISK_EXTENT_MOUNT_POINT)

} // namespace DiskExtent
} // namespace StorageMod
} // namespace Interface
