#include "schema/drivemaps/DriveMapTemplates.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned short BigMapDrives = 128;
constexpr unsigned short SmallLogicalDriveCount = 32;

} // namespace

namespace Schema {

std::size_t physicalDriveMapBytes(unsigned short maxPhysicalUnits)
{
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

std::size_t PhysicalDriveDriveMapTemplate3::offsetIn(const Common::WireBytes& answer,
                                                     unsigned short maxPhysicalUnits) const
{
    if (maxPhysicalUnits <= BigMapDrives)
        return m_bigOffset;
    return answer.le16(m_extendedOffsetWord);
}

PhysicalDriveMap PhysicalDriveDriveMapTemplate3::read(const Common::WireBytes& answer,
                                                      unsigned short maxPhysicalUnits) const
{
    PhysicalDriveMap map = Schema::emptyPhysicalDriveMap(maxPhysicalUnits);
    const std::size_t offset = offsetIn(answer, maxPhysicalUnits);
    for (std::size_t i = 0; i < map.byteCount(); ++i)
        map.setByteAt(i, answer.u8(offset + i));
    return map;
}

std::vector<uint16_t> PhysicalDriveByteByteWordArrayTemplate3::read(const Common::WireBytes& answer,
                                                                    unsigned short maxPhysicalUnits,
                                                                    std::vector<bool>* inside) const
{
    std::vector<uint16_t> entries;
    if (inside != nullptr)
        inside->clear();
    if (maxPhysicalUnits <= BigMapDrives) {
        for (std::size_t i = 0; i < BigMapDrives; ++i) {
            entries.push_back(answer.u8(m_bigOffset + i));
            if (inside != nullptr)
                inside->push_back(answer.has(m_bigOffset + i, 1));
        }
        return entries;
    }
    const std::size_t offset = answer.le16(m_extendedOffsetWord);
    for (std::size_t i = 0; i < maxPhysicalUnits; ++i) {
        entries.push_back(answer.le16(offset + 2 * i));
        if (inside != nullptr)
            inside->push_back(answer.has(offset + 2 * i, 2));
    }
    return entries;
}

namespace {

constexpr unsigned short FixedLogicalDrives = 32;

// The little-endian unsigned integer of 1, 2, 4 or 8 bytes at `offset`;
// false for any other width or a field outside the buffer.
bool readOffsetField(const Common::WireBytes& buffer, std::size_t offset, std::size_t width,
                     std::size_t& value)
{
    if ((width != 1 && width != 2 && width != 4 && width != 8) || !buffer.has(offset, width))
        return false;
    value = static_cast<std::size_t>(buffer.le(offset, width));
    return true;
}

bool wholeIntegerSize(uint64_t bytes) { return bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8; }

// An integer of 1, 2, 4 or 8 bytes in and out of the host's own byte order.
template <class T>
void hostBytes(uint64_t value, unsigned char* host)
{
    const T v = static_cast<T>(value);
    std::memcpy(host, &v, sizeof v);
}
template <class T>
uint64_t hostValue(const unsigned char* host)
{
    T v = 0;
    std::memcpy(&v, host, sizeof v);
    return v;
}
void toHost(uint64_t value, uint64_t bytes, unsigned char* host)
{
    bytes == 1 ? hostBytes<uint8_t>(value, host)
    : bytes == 2 ? hostBytes<uint16_t>(value, host)
    : bytes == 4 ? hostBytes<uint32_t>(value, host)
                 : hostBytes<uint64_t>(value, host);
}
uint64_t fromHost(const unsigned char* host, uint64_t bytes)
{
    return bytes == 1 ? hostValue<uint8_t>(host)
           : bytes == 2 ? hostValue<uint16_t>(host)
           : bytes == 4 ? hostValue<uint32_t>(host)
                        : hostValue<uint64_t>(host);
}

} // namespace

DriveMapTemplateBase::DriveMapTemplateBase(const DriveFieldForms& field, const Common::WireBytes& buffer,
                                           unsigned short units)
    : m_field(field), m_bufferLength(buffer.size())
{
    const DriveFieldKind& kind = field.kind();
    const unsigned short reach = kind.logical ? FixedLogicalDrives : BigMapDrives;
    uint64_t bytes = 0;
    if (kind.alwaysExtended || units > reach) {
        setBufferOffset(field.offsetFieldOffset());
        setIndirectionWidth(static_cast<uint8_t>(field.offsetFieldWidth()));
        setByteOrderFlag(false);
        bytes = kind.extendedEntryWidth == 0 ? (units + 7u) / 8u : uint64_t(units) * kind.extendedEntryWidth;
    } else if (kind.hasFixed) {
        setBufferOffset(field.fixedPieceOffset());
        setByteOrderFlag(kind.fixedWholeInteger);
        bytes = field.fixedPieceLength();
        if (kind.fixedCutToUnits)
            bytes = std::min<uint64_t>(bytes, uint64_t(units) * (kind.fixedEntryWidth == 0 ? 1 : kind.fixedEntryWidth));
    }

    // The piece: at the recorded offset, or where the offset field says,
    // after the offset field itself; only a piece wholly inside is read.
    std::size_t piece = static_cast<std::size_t>(bufferOffset());
    if (extendedSelected()) {
        const std::size_t fieldEnd = field.offsetFieldOffset() + field.offsetFieldWidth();
        if (!readOffsetField(buffer, field.offsetFieldOffset(), field.offsetFieldWidth(), piece) || piece < fieldEnd)
            bytes = 0;
    }
    if (bytes != 0 && !buffer.has(piece, static_cast<std::size_t>(bytes)))
        bytes = 0;
    setByteCount(bytes);
    InitializeDriveMap();
    if (bytes == 0)
        return;
    m_read = true;
    m_pieceOffset = piece;
    if (byteOrderFlag() && wholeIntegerSize(bytes)) {
        // One little-endian integer, kept in host order.
        const uint64_t value = buffer.le(piece, static_cast<std::size_t>(bytes));
        unsigned char host[8] = {};
        toHost(value, bytes, host);
        for (uint64_t i = 0; i < bytes; ++i)
            setByteAt(i, host[i]);
        return;
    }
    for (uint64_t i = 0; i < bytes; ++i)
        setByteAt(i, buffer.u8(piece + i));
}

uint8_t DriveMapTemplateBase::entryWidth() const
{
    return extendedSelected() ? m_field.kind().extendedEntryWidth : m_field.kind().fixedEntryWidth;
}

uint64_t DriveMapTemplateBase::size() const
{
    const uint8_t width = entryWidth();
    return width == 0 ? DriveMap::size() : byteCount() / width;
}

uint64_t DriveMapTemplateBase::entry(uint64_t index) const
{
    const uint8_t width = entryWidth();
    if (width == 0)
        return isSet(index) ? 1 : 0;
    if (index >= size())
        return 0;
    uint64_t value = 0;
    for (uint8_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(byteAt(index * width + i)) << (8 * i);
    return value;
}

bool DriveMapTemplateBase::locate(std::size_t& offset) const
{
    offset = m_pieceOffset;
    return m_read;
}

void DriveMapTemplateBase::WriteToPreProcess(unsigned char* buffer) const
{
    WriteToPreProcess(Common::WireBytes(buffer, m_bufferLength));
}

void DriveMapTemplateBase::WriteToPreProcess(Common::WireBytes buffer) const
{
    const DriveFieldForms& f = m_field;
    if (extendedSelected()) {
        buffer.zero(f.firstPieceOffset(), f.firstPieceLength());
        buffer.zero(f.fixedPieceOffset(), f.fixedPieceLength());
        return;
    }
    switch (f.kind().fixedClear) {
    case DriveFieldKind::ClearNothing:
        return;
    case DriveFieldKind::ClearFirstPiece:
        buffer.zero(f.firstPieceOffset(), f.firstPieceLength());
        return;
    case DriveFieldKind::ClearFirstPieceAndOffsetField:
        buffer.zero(f.firstPieceOffset(), f.firstPieceLength());
        buffer.zero(f.offsetFieldOffset(), f.offsetFieldWidth());
        return;
    case DriveFieldKind::ClearLocatedArea: {
        std::size_t area = 0;
        const std::size_t fieldEnd = f.offsetFieldOffset() + f.offsetFieldWidth();
        if (readOffsetField(buffer, f.offsetFieldOffset(), f.offsetFieldWidth(), area) && area != 0 &&
            area >= fieldEnd)
            buffer.zero(area, static_cast<std::size_t>(byteCount()));
        return;
    }
    }
}

bool DriveMapTemplateBase::store(Common::WireBytes buffer) const
{
    if (!m_read || !buffer.has(m_pieceOffset, static_cast<std::size_t>(byteCount())))
        return false;
    WriteToPreProcess(buffer);
    const uint64_t bytes = byteCount();
    if (byteOrderFlag() && wholeIntegerSize(bytes)) {
        unsigned char host[8] = {};
        for (uint64_t i = 0; i < bytes; ++i)
            host[i] = byteAt(i);
        buffer.setLe(m_pieceOffset, static_cast<std::size_t>(bytes), fromHost(host, bytes));
        return true;
    }
    for (uint64_t i = 0; i < bytes; ++i)
        buffer.set8(m_pieceOffset + i, byteAt(i));
    return true;
}
