// The third-generation SSD cache of a simulated adapter as its features
// describe it: the adapter reports the newer SSD-cache interface, and the
// pool's feature record names the RAID levels an SSD-cache device may have
// and the largest size it may take.
#pragma once

#include "simulator/aac/logical/AacSsdCachePool.h"

#include <cstdint>
#include <memory>

namespace Sim {

// Level bits of the feature record's first byte.
enum : uint8_t {
    AacSsdCacheVolume = 1u << 0,
    AacSsdCacheRaid0 = 1u << 1,
    AacSsdCacheRaid1 = 1u << 2,
    AacSsdCacheRaid1E = 1u << 3,
    AacSsdCacheRaid5 = 1u << 4,
};

// Installs the pool's requests on `adapter` with a feature record of
// `levels` and a capacity of `capacityBlocks`; returns the pool.
std::shared_ptr<AacSsdCachePoolModel> offerSsdCacheLevels(AacAdapter& adapter, uint8_t levels, uint64_t capacityBlocks);

} // namespace Sim
