#include "schema/drivemaps/LogicalDriveDriveMapTemplate2.h"

namespace {

constexpr unsigned short InPlaceLogicalUnits = 32;

} // namespace

LogicalDriveMap LogicalDriveDriveMapTemplate2::emptyFor(unsigned short maxLogicalUnits)
{
    return Schema::emptyLogicalDriveMap(maxLogicalUnits);
}

bool LogicalDriveDriveMapTemplate2::extended(unsigned short maxLogicalUnits) const
{
    return maxLogicalUnits > InPlaceLogicalUnits;
}

bool LogicalDriveDriveMapTemplate2::placeIn(const Common::WireBytes& answer, unsigned short maxLogicalUnits,
                                            std::size_t& offset) const
{
    if (!extended(maxLogicalUnits)) {
        offset = m_bigOffset;
        return answer.has(m_bigOffset, m_bigLength);
    }
    if (m_wordLength != 2 || !answer.has(m_extendedOffsetWord, 2))
        return false;
    offset = answer.le16(m_extendedOffsetWord);
    return offset >= m_fixedFieldsEnd && offset >= m_extendedOffsetWord + m_wordLength &&
           answer.has(offset, Schema::logicalDriveMapBytes(maxLogicalUnits));
}

bool LogicalDriveDriveMapTemplate2::write(Common::WireBytes& answer, unsigned short maxLogicalUnits,
                                          const LogicalDriveMap& map) const
{
    std::size_t offset = 0;
    if (!placeIn(answer, maxLogicalUnits, offset))
        return false;
    if (!extended(maxLogicalUnits)) {
        const std::size_t stray = answer.le16(m_extendedOffsetWord);
        if (stray != 0 && stray < answer.size())
            answer.setLe16(m_extendedOffsetWord, 0);
        uint32_t word = 0;
        for (std::size_t i = 0; i < m_bigLength && i < 4; ++i)
            word |= static_cast<uint32_t>(map.byteAt(i)) << (8 * i);
        answer.setLe32(offset, word);
        return true;
    }
    answer.zero(m_bigOffset, m_bigLength);
    for (std::size_t i = 0; i < Schema::logicalDriveMapBytes(maxLogicalUnits); ++i)
        answer.set8(offset + i, map.byteAt(i));
    return true;
}
