// Drives that the controller's PPI table still expects but that can no
// longer be found.
#pragma once

#include "fsaapi/core/FsaStatus.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_PPI_ENTRY_SIZE = 16;
constexpr uint32_t FSA_PPI_NO_DEVICE = 0xFFFF;

// One entry of the PPI table.
struct FSA_PPI_ENTRY {
    uint32_t word0;
    uint32_t word1;
    uint32_t deviceHandle; // 0xFFFF: none
    uint8_t count;         // entries of the group this entry heads
    uint8_t flags;         // bit 7: missing; bits 0-3: entry kind
    uint8_t reserved[2];
};
static_assert(sizeof(FSA_PPI_ENTRY) == FSA_PPI_ENTRY_SIZE, "PPI entry is 16 bytes");

constexpr uint8_t FSA_PPI_FLAG_MISSING = 0x80;
constexpr uint8_t FSA_PPI_KIND_MASK = 0x0F;

// The adapter's PPI table as its requests left it, and the list of missing
// drives built from it (FsaPartitionCache of the context).
std::vector<FSA_PPI_ENTRY>& CT_PpiTable(FSAAPI_CONTEXT* context);
const std::vector<FSA_PPI_ENTRY>& CT_MissingDiskList(FSAAPI_CONTEXT* context);

// Copies the entries marked missing into `entries` (room for `capacity`)
// and stores their number in `*count`.
void CT_GetMissingPPITableEntries(FSAAPI_CONTEXT* context, FSA_PPI_ENTRY* entries, uint32_t capacity,
                                  uint32_t* count);
// Appends to `result` (room for `n`) each of the `n` candidates with a
// device handle, once per handle, that the adapter no longer knows, sorted
// by handle; `*count` receives how many.
void CT_SortMissingDrives(FSAAPI_CONTEXT* context, const FSA_PPI_ENTRY* candidates, FSA_PPI_ENTRY* result,
                          uint32_t n, uint32_t* count);
// Rebuilds the missing-disk list: 1, or 91 with the list left empty.
FSA_STATUS CT_GetMissingDiskList(FSAAPI_CONTEXT* context);
void CT_DebugPrintPPIEntries(FSAAPI_CONTEXT* context);
