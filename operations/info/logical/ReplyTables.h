// Per-unit tables and bitmaps of controller answers that lie at an offset
// the answer itself names: an entry or a bitmap is taken only when it lies
// wholly inside the answer.
#pragma once

#include "schema/drivemaps/DriveMap.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>

namespace Operations {

// Entry `index` of `width` bytes of the table whose byte offset the
// `offsetWidth`-byte field at `offsetField` holds. False (nothing to read)
// when the field is 0, the index is not below `units` or the entry leaves
// the answer.
inline bool extendedEntryAt(const Common::WireBytes& answer, unsigned units, unsigned index,
                            std::size_t offsetField, std::size_t offsetWidth, std::size_t width, std::size_t& at)
{
    const std::size_t table = offsetWidth == 2 ? answer.le16(offsetField) : answer.le32(offsetField);
    if (table == 0 || index >= units)
        return false;
    at = table + static_cast<std::size_t>(index) * width;
    return at >= table && answer.has(at, width);
}

// The bitmap of `bytes` bytes at `offset`; an empty map when it leaves the
// answer.
inline PhysicalDriveMap bitmapAt(const Common::WireBytes& answer, std::size_t offset, std::size_t bytes)
{
    if (!answer.has(offset, bytes))
        return PhysicalDriveMap(uint64_t(0));
    PhysicalDriveMap map{uint64_t(bytes)};
    for (std::size_t i = 0; i < bytes; ++i)
        map.setByteAt(i, answer.u8(offset + i));
    return map;
}

} // namespace Operations
