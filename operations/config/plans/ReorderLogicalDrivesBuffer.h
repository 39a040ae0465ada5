// Building the buffer of Reorder Logical Drives (56h).
#pragma once

#include "transport/records/bmic/logical/ReorderLogicalDrivesLayout.h"

#include <cstdint>
#include <vector>

namespace ReorderLogicalDrives {

// The buffer for `logicalUnits` units that gives logical drive `from` the
// number `to` and `to` the number `from` (the identity when they are the
// same). Empty when the map does not fit the buffer or a number is not
// below `logicalUnits`.
std::vector<uint8_t> exchange(unsigned short logicalUnits, uint16_t from, uint16_t to);

} // namespace ReorderLogicalDrives
