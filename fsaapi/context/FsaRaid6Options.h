// The RAID 6 options record the adapter answers and the context keeps.
#pragma once

#include <cstdint>

constexpr uint32_t FSA_RAID6_OPTIONS_SIZE = 340;
constexpr uint32_t FSA_RAID6_MAX_ENTRIES = 32;

// The RAID 6 options as the controller answers them; the fields the API
// keeps sit at the answer's own offsets.
struct FSA_RAID6_OPTIONS {
    unsigned char bytes[FSA_RAID6_OPTIONS_SIZE];
};
enum : uint32_t {
    RAID6_WORD_A = 4,
    RAID6_WORD_B = 8,
    RAID6_ENTRY_COUNT = 12,
    RAID6_FLAGS = 16,
    RAID6_ENTRIES = 84,
    RAID6_EXTRA_ENTRIES = 212,
};
