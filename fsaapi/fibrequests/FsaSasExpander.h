// The common header of the SAS expander FIB (910) and its status words.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

enum : uint32_t {
    SAS_EXPANDER_OPERATION = 0,
    SAS_EXPANDER_NUMBER = 4,
    SAS_EXPANDER_STATE = 16,
    SAS_EXPANDER_TOTAL_LENGTH = 20,
    SAS_EXPANDER_RESPONSE_LENGTH = 24,
    SAS_EXPANDER_DATA = 28,
};

enum : uint32_t {
    SAS_EXPANDER_SMP = 0,
    SAS_EXPANDER_COUNT = 2,
    SAS_EXPANDER_ADDRESS = 3,
};

// Chunk states: the adapter wants more request bytes, or has more response bytes.
constexpr uint32_t SAS_EXPANDER_MORE_REQUEST = 0x20000;
constexpr uint32_t SAS_EXPANDER_MORE_RESPONSE = 0x100000;

// The call's status for a failing state word (2, 3, 4 or any other).
FSA_STATUS FsaSasExpanderStatus(uint32_t state);
