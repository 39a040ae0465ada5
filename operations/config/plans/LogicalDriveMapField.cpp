#include "operations/config/plans/LogicalDriveMapField.h"

std::size_t LogicalDriveMapField::length(unsigned short maxPhysicalUnits)
{
    return Schema::physicalDriveMapBytes(maxPhysicalUnits);
}

bool LogicalDriveMapField::fitsIn(const Common::WireBytes& block, unsigned short maxPhysicalUnits) const
{
    std::size_t offset = 0;
    return DriveMapTemplateBase(*this, block, maxPhysicalUnits).locate(offset);
}

bool LogicalDriveMapField::store(Common::WireBytes& block, unsigned short maxPhysicalUnits,
                                 const DriveMap& map) const
{
    DriveMapTemplateBase field(*this, block, maxPhysicalUnits);
    field.assign(map);
    return field.store(block);
}

const LogicalDriveMapField& dataDriveMapField()
{
    static const LogicalDriveMapField field(46, 4, 98, 16, 250, 2);
    return field;
}

const LogicalDriveMapField& spareDriveMapField()
{
    static const LogicalDriveMapField field(52, 4, 114, 16, 252, 2);
    return field;
}
