// Drives that the controller's PPI table still expects but that can no
// longer be found.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/partitions/FsaPpiEntry.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

// The adapter's PPI table as the PPI requests leave it, and the list of
// missing drives built from it; both are kept with the partition cache.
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
