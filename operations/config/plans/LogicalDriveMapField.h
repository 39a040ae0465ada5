// A drive map of a logical drive's configuration block (data drives or
// spares) placed for one controller: the 16-byte map in place for up to 128
// physical units, else (units + 7) / 8 bytes at the offset its 16-bit
// locator holds. Storing a map first clears the forms not in use: the
// legacy 32-drive map, and the in-place map of an extended controller or
// the locator of an in-place one; no other byte is touched.
#pragma once

#include "schema/drivemaps/DriveMap.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>

class LogicalDriveMapField : public PhysicalDriveDriveMapTemplate3 {
public:
    using PhysicalDriveDriveMapTemplate3::PhysicalDriveDriveMapTemplate3;

    // The map's byte count on a controller of `maxPhysicalUnits`.
    static std::size_t length(unsigned short maxPhysicalUnits);
    // The map's place lies wholly inside `block`.
    bool fitsIn(const Common::WireBytes& block, unsigned short maxPhysicalUnits) const;
    // Clears the unused forms, then writes `map` at its place: its bytes,
    // zero where the map is shorter. False (nothing written) when the place
    // lies outside the block.
    bool store(Common::WireBytes& block, unsigned short maxPhysicalUnits, const DriveMap& map) const;
};

// The two maps of the logical-drive configuration block.
const LogicalDriveMapField& dataDriveMapField();
const LogicalDriveMapField& spareDriveMapField();
