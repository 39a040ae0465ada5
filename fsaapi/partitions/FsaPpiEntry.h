// One entry of the controller's PPI table: a drive the controller expects,
// with the group it heads and whether it has gone missing.
#pragma once

#include <cstdint>

constexpr uint32_t FSA_PPI_ENTRY_SIZE = 16;
constexpr uint32_t FSA_PPI_NO_DEVICE = 0xFFFF;
constexpr uint8_t FSA_PPI_FLAG_MISSING = 0x80;
constexpr uint8_t FSA_PPI_KIND_MASK = 0x0F;

struct FSA_PPI_ENTRY {
    uint32_t word0;
    uint32_t word1;
    uint32_t deviceHandle; // 0xFFFF: none
    uint8_t count;         // entries of the group this entry heads
    uint8_t flags;         // bit 7: missing; bits 0-3: entry kind
    uint8_t reserved[2];
};
static_assert(sizeof(FSA_PPI_ENTRY) == FSA_PPI_ENTRY_SIZE, "PPI entry is 16 bytes");
