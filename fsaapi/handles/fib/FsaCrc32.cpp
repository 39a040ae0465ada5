#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <zlib.h>

#include <cstddef>

uint32_t FsaInternalComputeCrc32(const unsigned char* first, const unsigned char* last, uint32_t initial)
{
    if (first == nullptr || last == nullptr || first > last)
        return initial;
    // zlib's crc32 inverts the running value on entry and on return; the
    // chunk CRC is the same reflected polynomial without either inversion,
    // so both are undone around the call.
    const auto length = static_cast<z_size_t>(last - first) + 1;
    const uLong crc = crc32_z(static_cast<uLong>(initial ^ 0xFFFFFFFFu), first, length);
    return static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
}
