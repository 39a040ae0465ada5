// Reading the adapter's partition table: one entry, the partitions of one
// drive, or the whole table in the controller's memory, in any of the three
// answer generations, and turning the records into partition-cache elements.
#pragma once

#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_PARTITION_INFO = 3,
    CT_GET_PARTITION_TABLE = 85,
    CT_GET_DISK_PARTITIONS = 86,
    CT_GET_PARTITION_TABLE_2 = 198,
    CT_GET_PARTITION_INFO_2 = 199,
    CT_GET_DISK_PARTITIONS_2 = 200,
    CT_GET_PARTITION_TABLE_500 = 212,
    CT_GET_PARTITION_INFO_500 = 213,
    CT_GET_DISK_PARTITIONS_500 = 214,
};

// Reads partition-table entry `entry`, newest answer first; an older answer
// is completed with zeros, and without 64-bit partitions the 64-bit start
// and length are taken from their 32-bit forms. Raises the exchange's
// failure, or 39 for a CT status other than 68.
void CT_GetPartitionInMemory(FSAAPI_CONTEXT* context, uint32_t entry, Partition* partition);
// Reads the `count` on-disk partition records of `slice` into `partitions`.
// Raises 39 when no generation answers, 91 when memory runs out.
void CT_GetDiskPartitions(FSAAPI_CONTEXT* context, uint32_t slice, Partition* partitions, uint32_t count);
// Reads the first `count` records of the in-memory partition table. Raises
// the exchange's failure, 39 for a CT status other than 202, 91 when memory
// runs out.
void CT_GetPartitionsInMemory(FSAAPI_CONTEXT* context, Partition* partitions, uint32_t count);

// The same reads as cache elements: each element cleared, the record at its
// start, start and length completed as for one entry.
void CT_GetPCEsForDiskPartitions(FSAAPI_CONTEXT* context, uint32_t slice, FSA_PARTITION_CACHE_ELEMENT* elements,
                                 uint32_t count);
void CT_GetPCEsForPartitionsInMemory(FSAAPI_CONTEXT* context, FSA_PARTITION_CACHE_ELEMENT* elements,
                                     uint32_t count);
