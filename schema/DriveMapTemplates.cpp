/*
 * Sizes drive maps from a controller's unit limit and copies maps and per-drive entries out of its
 * answers. The limit also selects the layout, so one controller's limit must be used for sizing,
 * locating and reading alike.
 */
#include "schema/DriveMapTemplates.h"

namespace {

constexpr unsigned short BigMapDrives = 128;
constexpr unsigned short SmallLogicalDriveCount = 32;

} // namespace

namespace Schema {

std::size_t physicalDriveMapBytes(unsigned short maxPhysicalUnits)
{
    // Adding 7 rounds up to whole bytes: 128 units take 16 bytes, 129 take 17.
    return maxPhysicalUnits <= BigMapDrives ? BigMapDrives / 8 : (maxPhysicalUnits + 7u) / 8u;
}

std::size_t logicalDriveMapBytes(unsigned short maxLogicalUnits)
{
    return maxLogicalUnits <= SmallLogicalDriveCount ? SmallLogicalDriveCount / 8 : (maxLogicalUnits + 7u) / 8u;
}

PhysicalDriveMap emptyPhysicalDriveMap(unsigned short maxPhysicalUnits)
{
    return PhysicalDriveMap(physicalDriveMapBytes(maxPhysicalUnits));
}

LogicalDriveMap emptyLogicalDriveMap(unsigned short maxLogicalUnits)
{
    return LogicalDriveMap(logicalDriveMapBytes(maxLogicalUnits));
}

} // namespace Schema

std::size_t PhysicalDriveDriveMapTemplate3::offsetIn(const Core::SysMod::WireBytes& answer,
                                                     unsigned short maxPhysicalUnits) const
{
    if (maxPhysicalUnits <= BigMapDrives)
        return m_bigOffset;
    // The extended position is not fixed; the answer itself holds it.
    return answer.le16(m_extendedOffsetWord);
}

PhysicalDriveMap PhysicalDriveDriveMapTemplate3::read(const Core::SysMod::WireBytes& answer,
                                                      unsigned short maxPhysicalUnits) const
{
    PhysicalDriveMap map = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    const std::size_t offset = offsetIn(answer, maxPhysicalUnits);
    for (std::size_t i = 0; i < map.byteCount(); ++i)
        map.setByteAt(i, answer.u8(offset + i));
    return map;
}

std::vector<uint16_t> PhysicalDriveByteByteWordArrayTemplate3::read(const Core::SysMod::WireBytes& answer,
                                                                    unsigned short maxPhysicalUnits,
                                                                    std::vector<bool>* inside) const
{
    std::vector<uint16_t> entries;
    // Cleared so that a reused vector stays in step with `entries`, index for index.
    if (inside != nullptr)
        inside->clear();
    if (maxPhysicalUnits <= BigMapDrives) {
        // This form yields 128 entries even for a controller with fewer units.
        for (std::size_t i = 0; i < BigMapDrives; ++i) {
            entries.push_back(answer.u8(m_bigOffset + i));
            // Tells a stored 0 from a 0 read beyond the answer's end.
            if (inside != nullptr)
                inside->push_back(answer.has(m_bigOffset + i, 1));
        }
        return entries;
    }
    const std::size_t offset = answer.le16(m_extendedOffsetWord);
    for (std::size_t i = 0; i < maxPhysicalUnits; ++i) {
        // Entries are two bytes wide, so drive 5 is at offset + 10; one with only its first byte
        // in the answer counts as outside.
        entries.push_back(answer.le16(offset + 2 * i));
        if (inside != nullptr)
            inside->push_back(answer.has(offset + 2 * i, 2));
    }
    return entries;
}
