// A memory size of the cache configuration status in KiB: the 16-bit
// member at `offset`, shifted left by the record's memory size shift
// factor (taken modulo 32).
#pragma once

#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"

#include <cstddef>
#include <cstdint>

namespace Operations {

inline uint32_t cacheKibibytes(const Common::WireBytes& cache, std::size_t offset)
{
    return static_cast<uint32_t>(cache.le16(offset))
           << (cache.u8(StructureLayouts::CacheConfigStatusLayout::bMemorySizeShiftFactor) % 32);
}

} // namespace Operations
