// Little helpers for the simulated devices to read and write little-endian
// fields (the FIBs, the controller's records) and big-endian ones (CDBs,
// SCSI pages and frames) of a buffer whose size they know.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Sim {

// The little-endian number of `width` bytes (at most 8) at `offset`.
inline uint64_t leAt(const unsigned char* p, size_t offset, size_t width)
{
    uint64_t value = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (width <= sizeof value) { // the host's order is the field's: one copy
        std::memcpy(&value, p + offset, width);
        return value;
    }
#endif
    for (size_t i = width; i > 0; --i)
        value = (value << 8) | p[offset + i - 1];
    return value;
}
inline void putLe(unsigned char* p, size_t offset, size_t width, uint64_t value)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (width <= sizeof value) {
        std::memcpy(p + offset, &value, width);
        return;
    }
#endif
    for (size_t i = 0; i < width; ++i)
        p[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

inline uint16_t le16At(const unsigned char* p, size_t offset) { return static_cast<uint16_t>(leAt(p, offset, 2)); }
inline uint32_t le32At(const unsigned char* p, size_t offset) { return static_cast<uint32_t>(leAt(p, offset, 4)); }
inline uint64_t le64At(const unsigned char* p, size_t offset) { return leAt(p, offset, 8); }
inline void putLe16(unsigned char* p, size_t offset, uint16_t value) { putLe(p, offset, 2, value); }
inline void putLe32(unsigned char* p, size_t offset, uint32_t value) { putLe(p, offset, 4, value); }
inline void putLe64(unsigned char* p, size_t offset, uint64_t value) { putLe(p, offset, 8, value); }

// The big-endian number of `width` bytes (at most 8) at `offset`.
inline uint64_t beAt(const unsigned char* p, size_t offset, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = (value << 8) | p[offset + i];
    return value;
}
inline void putBe(unsigned char* p, size_t offset, size_t width, uint64_t value)
{
    for (size_t i = 0; i < width; ++i)
        p[offset + i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
}

inline uint16_t be16At(const unsigned char* p, size_t offset) { return static_cast<uint16_t>(beAt(p, offset, 2)); }
inline uint32_t be24At(const unsigned char* p, size_t offset) { return static_cast<uint32_t>(beAt(p, offset, 3)); }
inline uint32_t be32At(const unsigned char* p, size_t offset) { return static_cast<uint32_t>(beAt(p, offset, 4)); }
inline uint64_t be64At(const unsigned char* p, size_t offset) { return beAt(p, offset, 8); }
inline void putBe16(unsigned char* p, size_t offset, uint16_t value) { putBe(p, offset, 2, value); }
inline void putBe32(unsigned char* p, size_t offset, uint32_t value) { putBe(p, offset, 4, value); }
inline void putBe64(unsigned char* p, size_t offset, uint64_t value) { putBe(p, offset, 8, value); }

// The same over a block that may end first: the bytes past its end read
// as zero and are not written.
inline uint64_t leWithin(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    return offset < bytes.size() ? leAt(bytes.data(), offset, std::min(width, bytes.size() - offset)) : 0;
}
inline void putLeWithin(std::vector<uint8_t>& bytes, size_t offset, size_t width, uint64_t value)
{
    if (offset < bytes.size())
        putLe(bytes.data(), offset, std::min(width, bytes.size() - offset), value);
}

// A big-endian field of a block that may end first: the field's bytes past
// the end are left out, the number the ones it holds make (a CDB shorter
// than its command's reads its allocation length so).
inline uint64_t beWithin(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    return offset < bytes.size() ? beAt(bytes.data(), offset, std::min(width, bytes.size() - offset)) : 0;
}

// A word of a block that may be short: one past its end reads as 0; one
// written past its end lengthens the block with zeros to hold it.
inline uint32_t le32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return offset + 4 <= bytes.size() ? le32At(bytes.data(), offset) : 0;
}
inline void putLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, 0);
    putLe32(bytes.data(), offset, value);
}

// `text` blank-padded or cut to `width` characters: a fixed-width text
// field (an INQUIRY vendor, product or revision).
inline std::string blankPadded(const std::string& text, size_t width)
{
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

// Copies at most `room` bytes of `bytes` to `target`; the number copied.
inline size_t copyUpTo(unsigned char* target, size_t room, const std::vector<uint8_t>& bytes)
{
    const size_t n = std::min(room, bytes.size());
    if (target != nullptr && n != 0)
        std::memcpy(target, bytes.data(), n);
    return target != nullptr ? n : 0;
}

} // namespace Sim
