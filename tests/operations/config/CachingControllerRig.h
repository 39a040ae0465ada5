// The pieces of an SSD-caching controller for the creation tests: its
// caching table as attributes and the cache status it answers, with the
// little-endian field helpers the tests read records with.
#pragma once

#include "tests/support/rigs/CreationRig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ConfigTest {
namespace CachingController {

inline uint32_t le32(const std::vector<uint8_t>& b, std::size_t at)
{
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
inline uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
inline void putLe16(std::vector<uint8_t>& b, std::size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void putLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    putLe16(b, at, static_cast<uint16_t>(v));
    putLe16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// A cache status of `length` bytes, every byte distinct enough to show
// that it passes through, with the fields given.
inline std::vector<uint8_t> cacheStatus(uint32_t map, uint8_t disableFlag, uint32_t cacheFlags = 0, std::size_t length = 512,
                                 uint16_t extendedOffset = 0)
{
    std::vector<uint8_t> status(length);
    for (std::size_t i = 0; i < length; ++i)
        status[i] = static_cast<uint8_t>(i * 31 + 7);
    putLe32(status, 0, map);
    putLe16(status, 4, 300);
    putLe16(status, 6, 200);
    status[8] = disableFlag;
    putLe16(status, 9, extendedOffset);
    putLe32(status, 16, static_cast<uint32_t>(length));
    putLe32(status, 32, cacheFlags);
    putLe16(status, 38, 500);
    return status;
}

// The controller's caching table: algorithm type 2 in entry 0 with 16
// bytes per cache line after a 1000-byte header, cache lines of 2^20
// blocks over data lines of 2^24.
inline Attributes cachingController(const std::string& memory = "100000000", const std::string& version = "2")
{
    return {{"ATTR_NAME_SSD_CACHING_VERSION", version},
            {"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "2"},
            {"ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE", "1000"},
            {"ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE", "16"},
            {"ATTR_NAME_SSD_CACHING_ALGO0_DATAVOLS_PER_CACHEVOL", "1"},
            {"ATTR_NAME_SSD_CACHING_ALGO0_TEMBRAVOL_BITS", "20"},
            {"ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS", "24"},
            {"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", memory}};
}

} // namespace CachingController
} // namespace ConfigTest
