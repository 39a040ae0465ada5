#include "simulator/aac/logical/AacSsdCacheLevels.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

// Supported options 3, bit 17: the newer SSD-cache interface.
constexpr uint32_t NewerSsdCache = 1u << 17;
// The feature record: the level word at 0, the capacity at 8.
constexpr std::size_t LevelsAt = 0, CapacityAt = 8;

} // namespace

std::shared_ptr<AacSsdCachePoolModel> offerSsdCacheLevels(AacAdapter& adapter, uint8_t levels, uint64_t capacityBlocks)
{
    adapter.model().options3 |= NewerSsdCache;
    std::shared_ptr<AacSsdCachePoolModel> pool = AacSsdCachePoolModel::install(adapter);
    pool->features.assign(16, 0);
    pool->features[LevelsAt] = levels;
    putLe32(pool->features.data(), CapacityAt, static_cast<uint32_t>(capacityBlocks));
    putLe32(pool->features.data(), CapacityAt + 4, static_cast<uint32_t>(capacityBlocks >> 32));
    return pool;
}

} // namespace Sim
