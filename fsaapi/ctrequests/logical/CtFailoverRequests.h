// Spare (failover) space of logical drives, the adapter's automatic
// failover option, and raw reads of drive blocks.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_ASSIGN_FAILOVER = 41,
    CT_CLEAR_FAILOVER = 42,
    CT_GET_FAILOVER_DATA = 43,
    CT_READ_DATA = 90,
    CT_SET_FAILOVER_OPTION = 168,
    CT_GET_FAILOVER_OPTION = 169,
};

// The container value that names every logical drive in the failover
// requests; 99 takes its place on adapters that do not accept it, and 100
// names no logical drive at all.
constexpr uint32_t CT_FAILOVER_ALL_CONTAINERS = 0x80000000u;
constexpr uint32_t CT_FAILOVER_ALL_CONTAINERS_OLD = 99;
constexpr uint32_t CT_FAILOVER_NO_CONTAINER = 100;

// The spare slices of a logical drive as the controller answers them, and
// how many of those bytes the answer delivered.
constexpr uint32_t FAILOVER_SLICES_SIZE = 260;
struct FailoverSlices {
    unsigned char bytes[FAILOVER_SLICES_SIZE];
    uint32_t delivered;
};

// Raises 50 when the controller refuses.
void CT_GetFailover(FSAAPI_CONTEXT* context, uint32_t container, FailoverSlices* slicesOut);
// Raise 49 when the controller refuses (610 for obsolete metadata on assign).
void CT_ClearFailover(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice);
void CT_AssignFailover(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice);
// Raise 469 and 470 when the controller refuses.
void CT_UseAutoFailover(FSAAPI_CONTEXT* context, uint32_t value);
void CT_GetAutoFailover(FSAAPI_CONTEXT* context, uint32_t* valueOut);

// Reads `size` bytes of block `block` of drive slice `slice` into
// `destination`. True when the controller delivered them; false for a
// refusal and for a failed exchange (nothing is raised).
bool CT_ReadData(FSAAPI_CONTEXT* context, void* destination, uint32_t size, uint32_t slice, uint32_t block);

// The number of spare entries in block 2 of slice `slice`; 0 when the
// block cannot be read.
uint32_t CT_GetSliceFailoverCount(FSAAPI_CONTEXT* context, uint32_t slice);
