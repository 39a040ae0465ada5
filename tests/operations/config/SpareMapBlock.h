// The logical-drive configuration blocks the spare-map writes are tested
// with: a sensed block with every byte set, so that a set shows which bytes
// were rewritten (an extended controller's block names its maps' offsets and
// its length), and that block as a spare-map write should leave it.
#pragma once

#include "simulator/kernel/SimBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ConfigTest {

// Where an extended controller's maps lie in the configuration block.
constexpr std::size_t ExtendedDataMap = 600;
constexpr std::size_t ExtendedSpareMap = 640;

inline std::vector<uint8_t> patternedConfiguration(unsigned short units)
{
    std::vector<uint8_t> block(1024);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 13 + 7);
    if (units > 128) {
        Sim::putLe16(block.data(), 250, ExtendedDataMap);
        Sim::putLe16(block.data(), 252, ExtendedSpareMap);
        Sim::putLe32(block.data(), 256, 1024);
    }
    return block;
}

// `block` with the legacy maps and the unused layout cleared and the spare
// map written; the data map stays as it was.
inline std::vector<uint8_t> withSpareMap(std::vector<uint8_t> block, unsigned short units,
                                         const std::vector<uint8_t>& spareBytes)
{
    for (std::size_t i : {46, 47, 48, 49, 52, 53, 54, 55})
        block[i] = 0;
    if (units > 128) {
        for (std::size_t i = 98; i < 130; ++i)
            block[i] = 0;
        for (std::size_t i = 0; i < spareBytes.size(); ++i)
            block[ExtendedSpareMap + i] = spareBytes[i];
    } else {
        // Only the two locators: the fields after them stay as sensed.
        for (std::size_t i : {250, 251, 252, 253})
            block[i] = 0;
        for (std::size_t i = 0; i < spareBytes.size(); ++i)
            block[114 + i] = spareBytes[i];
    }
    return block;
}

} // namespace ConfigTest
