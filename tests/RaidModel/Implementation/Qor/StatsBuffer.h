// A firmware statistics buffer built field by field: the header with its
// version word, the logical-drive section at 152 and the physical-drive
// section after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorTest {

struct StatsBuffer {
    explicit StatsBuffer(uint32_t version, size_t size = 9904) : bytes(size, 0) { put(12, 4, version); }
    void put(size_t offset, size_t width, uint64_t value)
    {
        for (size_t k = 0; k < width; ++k)
            bytes.at(offset + k) = static_cast<unsigned char>(value >> (8 * k));
    }
    // The sections: `ld` records of `ldStride` bytes, `pd` of `pdStride`.
    void sections(uint32_t ld, uint32_t ldStride, uint32_t split, uint32_t pd, uint32_t pdStride, uint32_t completion)
    {
        put(0, 4, LdSection);
        put(LdSection, 4, ld);
        put(LdSection + 4, 4, ldStride);
        put(LdSection + 8, 4, split);
        pdSection = LdSection + 24 + ld * ldStride;
        this->ldStride = ldStride;
        this->pdStride = pdStride;
        put(pdSection, 4, pd);
        put(pdSection + 4, 4, pdStride);
        put(pdSection + 8, 4, completion);
    }
    size_t ld(size_t index) const { return LdSection + 24 + index * ldStride; }
    size_t pd(size_t index) const { return pdSection + 24 + index * pdStride; }

    static constexpr size_t LdSection = 152;
    size_t pdSection = 0;
    size_t ldStride = 0;
    size_t pdStride = 0;
    std::vector<unsigned char> bytes;
};

} // namespace QorTest
