/*
 * Computes a table-driven reflected CRC-32, with the table built at compile time. The caller
 * supplies the starting value and applies any final inversion, so a result can be passed as the
 * start for the next range.
 */
#include "fsaapi/core/fib/FsaFibTransport.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> makeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crcTable = makeCrcTable();
static_assert(crcTable[1] == 0x77073096u, "standard reflected CRC-32 table");

} // namespace

uint32_t FsaInternalComputeCrc32(const unsigned char* first, const unsigned char* last, uint32_t initial)
{
    uint32_t crc = initial;
    if (first == nullptr || last == nullptr || first > last)
        return crc;
    // The range includes last: first == last processes one byte.
    for (const unsigned char* p = first; p <= last; ++p)
        crc = (crc >> 8) ^ crcTable[(crc ^ *p) & 0xFFu];
    return crc;
}
