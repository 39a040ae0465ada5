// The sorted list of an adapter's partitions and free stretches, slice by
// slice, built from the in-memory partition table and the drives' on-disk
// tables.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

// Builds the list; `retry` is 0 from callers (two in-memory partitions at
// one place are re-read up to five times). Raises 91 or a request failure.
std::vector<FSA_PARTITION_CACHE_ELEMENT> CtBuildSortedPartitionList(FSAAPI_CONTEXT* context, uint32_t retry);

// The same list in a malloc'ed array that the caller frees with free()
// (null for an empty list); its length goes to `*count`.
FSA_PARTITION_CACHE_ELEMENT* CT_GetSortedPartitionList(FSAAPI_CONTEXT* context, uint32_t* count, uint32_t retry);

// A freshly built list (not the cache) for the caller, who frees it with
// free(). 1, 9 (unknown handle), 123 (open mode outside 0 to 6), 7 (null
// out argument), or the failure of a request.
FSA_STATUS FsaGetSortedPartitionList(FSA_HANDLE handle, uint32_t* count, FSA_PARTITION_CACHE_ELEMENT** list);
