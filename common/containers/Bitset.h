// A fixed set of N bits (used for maps of supported log pages).
#pragma once

#include <bitset>
#include <cstddef>

namespace Common {

template <std::size_t N>
using bitset = std::bitset<N>;

} // namespace Common
