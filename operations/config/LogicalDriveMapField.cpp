/*
 * Writes a drive map into a configuration block, at a place that depends on the number of physical
 * units. Storing checks the fit first, then clears the fields and copies the map bytes; two shared
 * instances serve data and spare drives.
 */
#include "operations/config/LogicalDriveMapField.h"

namespace {

constexpr unsigned short InPlaceDrives = 128;

} // namespace

std::size_t LogicalDriveMapField::length(unsigned short maxPhysicalUnits)
{
    return Schema::physicalDriveMapBytes(maxPhysicalUnits);
}

bool LogicalDriveMapField::fitsIn(const Core::SysMod::WireBytes& block, unsigned short maxPhysicalUnits) const
{
    // 128 still counts as in place; from 129 on the offset word must lie inside the block before
    // offsetIn is asked.
    if (maxPhysicalUnits > InPlaceDrives && !block.has(m_extendedOffsetWord, m_wordLength))
        return false;
    return block.has(offsetIn(block, maxPhysicalUnits), length(maxPhysicalUnits));
}

bool LogicalDriveMapField::store(Core::SysMod::WireBytes& block, unsigned short maxPhysicalUnits,
                                 const DriveMap& map) const
{
    if (!fitsIn(block, maxPhysicalUnits))
        return false;
    const std::size_t offset = offsetIn(block, maxPhysicalUnits);
    // Clearing comes before the copy, as zeroing afterwards could wipe map bytes; a refused block
    // has stayed unchanged.
    block.zero(m_legacyOffset, m_legacyLength);
    if (maxPhysicalUnits > InPlaceDrives)
        block.zero(m_bigOffset, m_bigLength);
    else
        block.zero(m_extendedOffsetWord, m_wordLength);
    for (std::size_t i = 0; i < length(maxPhysicalUnits); ++i)
        block.set8(offset + i, map.byteAt(i));
    return true;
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
