#include "schema/drivemaps/DriveMap.h"

#include <algorithm>

DriveMap::DriveMap(uint64_t byteCount) : m_byteCount(byteCount)
{
    InitializeDriveMap();
}

void DriveMap::InitializeDriveMap()
{
    m_bits.resize(static_cast<std::size_t>(m_byteCount));
}

uint64_t DriveMap::usableBytes() const
{
    return std::min<uint64_t>(m_byteCount, m_bits.size());
}

uint8_t DriveMap::byteAt(uint64_t index) const
{
    return index < usableBytes() ? m_bits.bytes()[index] : 0;
}

void DriveMap::setByteAt(uint64_t index, uint8_t value)
{
    if (index < usableBytes())
        m_bits.bytes()[index] = value;
}

bool DriveMap::isSet(uint64_t n) const
{
    return (byteAt(n / 8) >> (n % 8)) & 1u;
}

void DriveMap::set(uint64_t n)
{
    setByteAt(n / 8, static_cast<uint8_t>(byteAt(n / 8) | (1u << (n % 8))));
}

void DriveMap::reset(uint64_t n)
{
    setByteAt(n / 8, static_cast<uint8_t>(byteAt(n / 8) & ~(1u << (n % 8))));
}

void DriveMap::setTo(uint64_t n, bool on)
{
    if (n >= size())
        return;
    if (on)
        set(n);
    else
        reset(n);
}

void DriveMap::clearAll()
{
    for (uint64_t i = 0; i < usableBytes(); ++i)
        m_bits.bytes()[i] = 0;
}

void DriveMap::orIn(const DriveMap& other)
{
    const uint64_t common = std::min(usableBytes(), other.usableBytes());
    for (uint64_t i = 0; i < common; ++i)
        m_bits.bytes()[i] |= other.m_bits.bytes()[i];
}

void DriveMap::andIn(const DriveMap& other)
{
    const uint64_t common = std::min(usableBytes(), other.usableBytes());
    for (uint64_t i = 0; i < common; ++i)
        m_bits.bytes()[i] &= other.m_bits.bytes()[i];
}

void DriveMap::subtract(const DriveMap& other)
{
    const uint64_t common = std::min(usableBytes(), other.usableBytes());
    for (uint64_t i = 0; i < common; ++i)
        m_bits.bytes()[i] = static_cast<unsigned char>(m_bits.bytes()[i] & ~other.m_bits.bytes()[i]);
}

void DriveMap::assign(const DriveMap& other)
{
    clearAll();
    orIn(other);
}

uint64_t DriveMap::count() const
{
    uint64_t bits = 0;
    for (uint64_t i = 0; i < usableBytes(); ++i) {
        for (unsigned char byte = m_bits.bytes()[i]; byte != 0; byte &= static_cast<unsigned char>(byte - 1))
            ++bits;
    }
    return bits;
}

bool DriveMap::operator==(const DriveMap& other) const
{
    if (m_byteCount != other.m_byteCount)
        return false;
    for (uint64_t i = 0; i < m_byteCount; ++i) {
        if (byteAt(i) != other.byteAt(i))
            return false;
    }
    return true;
}
