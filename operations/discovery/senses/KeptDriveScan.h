// The drive sets one scan of a controller's logical drives gives (data,
// original-configuration, spare and active-spare drives), as a text that
// the run's kept senses hold beside the answers the scan read. Every drive
// cage of a controller scans the same logical drives from the same kept
// answers in one re-enumeration; the later scans take the first one's sets
// instead of reading every logical drive's maps again.
#pragma once

#include "schema/drivemaps/DriveMap.h"

#include <string>

namespace Operations {

struct ScannedDriveSets {
    PhysicalDriveMap data;
    PhysicalDriveMap transient;
    PhysicalDriveMap spare;
    PhysicalDriveMap activeSpare;
};

// The sets with the two things besides the kept answers that the scan
// rests on: the identify answer's count of configured logical drives and
// the controller's logical-unit limit.
std::string keptScanText(unsigned int configured, unsigned int limit, const ScannedDriveSets& sets);

// Fills `sets` (whose maps already have the byte counts wanted) from a
// kept text; false, with `sets` unchanged, when the text was kept for
// another count, limit or byte counts, or is not such a text.
bool readKeptScan(const std::string& text, unsigned int configured, unsigned int limit, ScannedDriveSets& sets);

} // namespace Operations
