// Reading one partition record of the adapter's partition table, in any of
// the three answer generations.
#pragma once

#include "fsaapi/core/FsaBytes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_PARTITION_INFO = 3,
    CT_GET_PARTITION_INFO_2 = 199,
    CT_GET_PARTITION_INFO_500 = 213,
};

constexpr uint32_t FSA_PARTITION_RECORD_SIZE = 420;

// Offsets of the partition record.
enum : uint32_t {
    PARTITION_START_SECTOR32 = 24,
    PARTITION_SECTOR_COUNT32 = 28,
    PARTITION_SLICE = 40,
    PARTITION_START_SECTOR = 256,
    PARTITION_SECTOR_COUNT = 264,
};

struct Partition {
    unsigned char bytes[FSA_PARTITION_RECORD_SIZE];
    FsaByteReader reader() const { return FsaByteReader(bytes, sizeof bytes); }
};

// Reads partition-table entry `entry`, newest answer first; an older answer
// is completed with zeros, and without 64-bit partitions the 64-bit start
// and length are taken from their 32-bit forms. Raises the exchange's
// failure, or 39 for a CT status other than 68.
void CT_GetPartitionInMemory(FSAAPI_CONTEXT* context, uint32_t entry, Partition* partition);
