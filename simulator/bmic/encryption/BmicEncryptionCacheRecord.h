// The answer a simulated controller gives to the sense of its local
// master-key cache (encryption sense 1): the supported bits, the retry
// attempts and retry interval words (minimum, maximum, current each) and
// the cache's control flags. The cache settings set (0Eh) is recorded by
// the encryption engine like every other set.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Sim {

constexpr uint32_t KEKCacheSense = 0x01;
constexpr uint32_t KEKCacheSet = 0x0E;

// Bits: 0 the cache, 1 the attempts words, 2 the interval words, 3
// persistence. Words: attempts minimum, maximum, current, then interval
// minimum, maximum, current.
std::vector<uint8_t> kekCacheRecord(uint32_t bits, std::array<uint16_t, 6> words, uint32_t flags);

} // namespace Sim
