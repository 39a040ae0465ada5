// The drive maps inside a logical-drive configuration record: the fixed
// 16-byte map of controllers with up to 128 physical units, or the
// extended map where the record's offset field points for larger ones.
#pragma once

#include "schema/drivemaps/DriveMap.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>

namespace Schema {

// Fills `map` from the record; false when the map would reach beyond it.
bool recordDriveMap(const Common::WireBytes& record, unsigned short physicalUnits, std::size_t fixedMap,
                    std::size_t extendedOffsetField, PhysicalDriveMap& map);

} // namespace Schema
