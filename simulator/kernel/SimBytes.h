// Little helpers for the simulated devices to read and write fields of a
// request buffer whose size they know.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Sim {

inline uint32_t le32At(const unsigned char* p, size_t offset)
{
    return static_cast<uint32_t>(p[offset]) | (static_cast<uint32_t>(p[offset + 1]) << 8) |
           (static_cast<uint32_t>(p[offset + 2]) << 16) | (static_cast<uint32_t>(p[offset + 3]) << 24);
}
inline uint16_t le16At(const unsigned char* p, size_t offset)
{
    return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8));
}
inline void putLe32(unsigned char* p, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void putLe16(unsigned char* p, size_t offset, uint16_t value)
{
    p[offset] = static_cast<unsigned char>(value);
    p[offset + 1] = static_cast<unsigned char>(value >> 8);
}
inline void putBe16(unsigned char* p, size_t offset, uint16_t value)
{
    p[offset] = static_cast<unsigned char>(value >> 8);
    p[offset + 1] = static_cast<unsigned char>(value);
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
