// Recognisable test data for the simulated adapter's transfers: bytes that
// count up from a first value, so that a chunk out of place shows.
#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

namespace Sim {

inline std::vector<unsigned char> countingBytes(size_t size, unsigned char first = 0)
{
    std::vector<unsigned char> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

} // namespace Sim
