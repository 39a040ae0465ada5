// The drives that sit in the enclosure boxes of a controller: the bus maps
// of the boxes Sense Bus Parameters reports, box index 0 upward, at most
// sixteen asked and no more once the identify answer's count of boxes has
// answered. A box whose sense fails or that reports nothing adds nothing.
#pragma once

#include "operations/discovery/senses/EnumerationSenses.h"
#include "schema/drivemaps/DriveMap.h"
#include "transport/bmic/BMICDevice.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

// ORs the boxes' drives into `caged`. A bus sensed before in the run of
// `senses` is taken from its kept answer.
void addBoxedDrives(BMICDevice& bmic, const Common::WireBytes& identify, PhysicalDriveMap& caged,
                    const EnumerationSenses& senses);

} // namespace Operations
