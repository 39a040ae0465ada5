/*
 * Checks a range against the block before writing it, and skips zero widths, for which the pointer
 * may be null.
 */
#include "simulator/aac/AacFib.h"

#include <cstring>

namespace Sim::Aac {

void Bytes::copy(size_t offset, const void* from, size_t width) const
{
    check(offset, width);
    if (width != 0)
        std::memcpy(data_ + offset, from, width);
}

void Bytes::clear(size_t offset, size_t width) const
{
    check(offset, width);
    if (width != 0)
        std::memset(data_ + offset, 0, width);
}

} // namespace Sim::Aac
