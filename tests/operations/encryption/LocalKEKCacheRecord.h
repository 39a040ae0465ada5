// The local master-key cache's sense answer and set of the simulated
// controller, by the names the cache tests use.
#pragma once

#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/bmic/encryption/BmicEncryptionCacheRecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace EncryptionOperationTest {

constexpr uint32_t CacheSense = Sim::KEKCacheSense;
constexpr uint32_t CacheSet = Sim::KEKCacheSet;

inline std::vector<uint8_t> cacheRecord(uint32_t bits, std::array<uint16_t, 6> words, uint32_t flags)
{
    return Sim::kekCacheRecord(bits, words, flags);
}

// Each cache set the engine was sent: its control flags, retry attempts
// and retry interval.
inline std::vector<std::array<uint32_t, 3>> cacheSets(const Sim::BmicEncryption& engine)
{
    std::vector<std::array<uint32_t, 3>> found;
    for (const auto& set : engine.sets(CacheSet))
        found.push_back({Sim::le32At(set.data, 20), Sim::le32At(set.data, 24) & 0xFFFF, Sim::le32At(set.data, 26) & 0xFFFF});
    return found;
}

} // namespace EncryptionOperationTest
