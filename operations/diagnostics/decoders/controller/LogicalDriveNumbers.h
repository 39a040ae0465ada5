// The numbers of the logical drives below a controller, as texts, for the
// controller sections that report only the logical drives that exist.
#pragma once

#include "common/text/CompoundList.h"
#include "transport/bmic/BMICDevice.h"

namespace LogicalDriveNumbers {

// The "ATTR_NAME_DRIVE_NUMBER" texts of every logical drive below the
// storage system of `device` (a framework device; an interface that is
// not one has no drives), each kept once.
Common::CompoundList of(BMICDevice& device);
// Logical drive `number` is in the list, as "%u" writes it.
bool holds(const Common::CompoundList& numbers, unsigned number);

} // namespace LogicalDriveNumbers
