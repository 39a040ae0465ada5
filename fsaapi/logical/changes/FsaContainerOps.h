// Operations on one existing logical drive chosen by a code, and the host's
// use of a logical drive.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Named operation codes.
constexpr uint32_t FSA_CO_SET_DELAY = 4;
constexpr uint32_t FSA_CO_ZERO_ALWAYS = 7;
constexpr uint32_t FSA_CO_CLEAR = 8;
constexpr uint32_t FSA_CO_DELETE = 12;
constexpr uint32_t FSA_CO_DELETE_UNCONDITIONAL = 13;
constexpr uint32_t FSA_CO_BUILD = 21;
constexpr uint32_t FSA_CO_SET_LABEL = 22;
constexpr uint32_t FSA_CO_RESTORE_CONTAINER = 26;

// The operation argument block (24 bytes). Word 0 is the operation's value
// (a delay, a destination number, a flag mask or a logical-drive number);
// the label operation reads a 16-byte name from the start; the snapshot-slot
// operation leaves its mask at byte 16.
struct FSA_CONTAINER_OP_ARGS {
    uint8_t bytes[24];
};
static_assert(sizeof(FSA_CONTAINER_OP_ARGS) == 24, "operation argument block is 24 bytes");

// Write call. Applies operation `operation` to the logical drive at
// `container`; `args` may be null for operations that take no argument.
FSA_STATUS FsaContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                        FSA_CONTAINER_OP_ARGS* args);

// Read call. Writes the host's use of the logical drive (an
// FSA_CONTAINER_USAGE value) to `*usage` and returns 1; on a raised failure
// the usage is 3 (not available) and the failure is returned.
FSA_STATUS FsaGetContainerUsage(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, int* usage);
