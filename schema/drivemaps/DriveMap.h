// Sets of drive numbers as controllers name them: a bitmap in which drive n
// is the bit of value 1 << (n mod 8) in byte n / 8, together with where the
// bitmap lives in a controller command buffer (its offset, whether that
// offset holds an offset field of `indirectionWidth` bytes, and whether a
// map of 1, 2, 4 or 8 bytes moves as one little-endian integer).
//
// Every bit and byte access is bounded by the map's byte count and by the
// bytes it actually holds, so a number from a reply can never reach past
// the map.
#pragma once

#include "common/containers/CopyPtr.h"

#include <cstdint>

class DriveMap {
public:
    // No bytes, buffer offset 0, the byte-order flag set, no indirection.
    DriveMap() = default;
    // A zeroed map of `byteCount` bytes.
    explicit DriveMap(uint64_t byteCount);
    DriveMap(const DriveMap&) = default;
    DriveMap& operator=(const DriveMap&) = default;
    virtual ~DriveMap() = default;

    // The number of drive numbers the map can hold: 8 x the byte count.
    virtual uint64_t size() const { return 8 * m_byteCount; }
    // Drops the bits held and allocates byte-count zero bytes.
    void InitializeDriveMap();

    uint64_t byteCount() const { return m_byteCount; }
    void setByteCount(uint64_t byteCount) { m_byteCount = byteCount; }
    uint64_t bufferOffset() const { return m_bufferOffset; }
    void setBufferOffset(uint64_t offset) { m_bufferOffset = offset; }
    bool byteOrderFlag() const { return m_byteOrder; }
    void setByteOrderFlag(bool flag) { m_byteOrder = flag; }
    uint8_t indirectionWidth() const { return m_indirectionWidth; }
    void setIndirectionWidth(uint8_t width) { m_indirectionWidth = width; }

    // Byte i of the map, 0 beyond it; setting beyond it changes nothing.
    uint8_t byteAt(uint64_t index) const;
    void setByteAt(uint64_t index, uint8_t value);

    // Bit n; numbers at or beyond size() are never members.
    bool isSet(uint64_t n) const;
    void set(uint64_t n);
    void reset(uint64_t n);
    // Sets bit n when `on`, else resets it; a number at or beyond size()
    // changes nothing.
    void setTo(uint64_t n, bool on);

    // Every byte 0.
    void clearAll();
    // Over the common prefix of the byte counts: OR in, AND in, AND NOT.
    void orIn(const DriveMap& other);
    void andIn(const DriveMap& other);
    void subtract(const DriveMap& other);
    // clearAll, then orIn; this map keeps its own byte count.
    void assign(const DriveMap& other);
    // The number of set bits among size().
    uint64_t count() const;

    // Same byte count and same bytes.
    bool operator==(const DriveMap& other) const;
    bool operator!=(const DriveMap& other) const { return !(*this == other); }

private:
    // Bytes both counted and held.
    uint64_t usableBytes() const;

    Common::copy_ptr<unsigned char> m_bits{std::size_t(0)};
    uint64_t m_bufferOffset = 0;
    uint64_t m_byteCount = 0;
    bool m_byteOrder = true;
    uint8_t m_indirectionWidth = 0;
};

// Physical-drive numbers: the controller's BMIC drive indices.
class PhysicalDriveMap : public DriveMap {
public:
    using DriveMap::DriveMap;
    PhysicalDriveMap() = default;
    ~PhysicalDriveMap() override = default;
};

// Logical-drive numbers.
class LogicalDriveMap : public DriveMap {
public:
    using DriveMap::DriveMap;
    LogicalDriveMap() = default;
    ~LogicalDriveMap() override = default;
};
