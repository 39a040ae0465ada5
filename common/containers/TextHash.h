// A fast hash of a text for the tables of names kept beside sorted lists:
// its length and its bytes taken eight at a time (the last eight
// overlapping the word before them), each word mixed in by a
// multiplication. Never zero, so a table may mark an empty bucket with 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Common {

namespace TextHashDetail {

inline std::uint64_t mixed(std::uint64_t value)
{
    value *= 0xff51afd7ed558ccdull;
    return value ^ (value >> 32);
}

} // namespace TextHashDetail

inline std::size_t textHash(std::string_view key)
{
    const char* at = key.data();
    const std::size_t length = key.size();
    std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ length;
    std::uint64_t word = 0;
    if (length >= 8) {
        const char* last = at + length - 8;
        for (; at < last; at += 8) {
            std::memcpy(&word, at, 8);
            hash = TextHashDetail::mixed(hash ^ word);
        }
        std::memcpy(&word, last, 8);
    } else {
        for (std::size_t i = 0; i < length; ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    hash = TextHashDetail::mixed(TextHashDetail::mixed(hash ^ word));
    return static_cast<std::size_t>(hash | 1);
}

} // namespace Common
