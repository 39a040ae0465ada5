// The adapter's automatic failover (automatic rebuild onto a spare) and
// forcing a drive's partitions into the failed state.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>

// Whether the adapter rebuilds onto spares by itself; 470 when it cannot
// be read, 7 without `enabled`.
FSA_STATUS FsaGetAutomaticFailover(FSA_HANDLE handle, uint32_t* enabled);
// Sets the option to `enabled` as given; 469 when the adapter refuses.
FSA_STATUS FsaSetAutomaticFailover(FSA_HANDLE handle, uint32_t enabled);
// Fails the partition of `partition`'s drive at its byte offset and length,
// or every partition of the drive when both are 0. The second argument is
// not used. 12 for a drive the adapter cannot name, 7 for a missing record
// or a place beyond the reach of the request's 32-bit block numbers, 350
// when the partition is locked.
FSA_STATUS FsaFailPartition(FSA_HANDLE handle, uint32_t unused, const FSA_PARTITION* partition);
