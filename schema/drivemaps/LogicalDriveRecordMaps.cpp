#include "schema/drivemaps/LogicalDriveRecordMaps.h"

#include "schema/logical/LogicalDriveRecords.h"
#include "transport/records/bmic/SmallUnitCounts.h"

namespace Schema {

namespace {
using StructureLayouts::SmallPhysicalUnits;
}

bool recordDriveMap(const Common::WireBytes& record, unsigned short physicalUnits, std::size_t fixedMap,
                    std::size_t extendedOffsetField, PhysicalDriveMap& map)
{
    std::size_t offset = fixedMap;
    std::size_t bytes = LogicalDriveConfigField::BigMapBytes;
    if (physicalUnits > SmallPhysicalUnits) {
        if (!record.has(extendedOffsetField, 2))
            return false;
        offset = record.le16(extendedOffsetField);
        bytes = (physicalUnits + 7u) / 8u;
    }
    if (!record.has(offset, bytes))
        return false;
    map = PhysicalDriveMap(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        map.setByteAt(i, record.u8(offset + i));
    return true;
}

} // namespace Schema
