// Dead partitions: failing the partitions of a drive, clearing their
// partition-table entries, and finding the logical drives that would be
// lost if some drives went away; and the adapter's partition limit.
//
// Every function refreshes the partition cache first and walks it under
// the cache mutex, which it releases before it waits or raises a status.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/CtDeletionEntry.h"

#include <cstdint>

class FSAAPI_CONTEXT;
struct FSA_PARTITION;
struct FSA_PARTITION_CACHE_ELEMENT;

// Room of the working list per drive given.
constexpr uint32_t CT_FIND_LIST_ENTRIES_PER_DRIVE = 128;

// Fails every partition of drive `deviceHandle` that starts at
// `startSector` and is `sectorCount` sectors long, then waits 5 s.
// Raises 350 for a locked match (failing nothing), 14 when none matches.
FSA_STATUS CT_SetDeadPartition(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint32_t startSector,
                               uint32_t sectorCount);
// Fails every unlocked partition of the drive present both in memory and
// on disk, waits 5 s, then raises 350 if one of them was locked.
FSA_STATUS CT_SetDeadPartitions(FSAAPI_CONTEXT* context, uint32_t deviceHandle);
// Clears the partition-table entry of every partition of the drive at
// that place and has the adapter re-read its configuration. Raises 350
// for a locked match (clearing nothing), 14 when none matches.
FSA_STATUS CT_ClearDeadPartition(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint64_t startSector,
                                 uint64_t sectorCount);
// Clears the table entries of the drive's dead partitions (only the one at
// `partition`'s place when it is given), then has the adapter re-read its
// configuration; raises 285 afterwards when a locked dead partition was
// left, and 28 at once for a dead partition on a drive without a valid
// partition table.
FSA_STATUS CT_RemoveDeadPartitions(FSAAPI_CONTEXT* context, uint32_t deviceHandle, const FSA_PARTITION* partition);
// Raises 528 when `count` more partitions would exceed the adapter's limit.
FSA_STATUS CT_CheckMaxNumberOfPartitions(FSAAPI_CONTEXT* context, uint32_t count);

// Lists the logical drives that the `deviceCount` drives carry: those that
// would be lost without the drives go to `toDelete` (room: `toDeleteSize`
// bytes), those that survive to `survivors`; each count is set. Raises 91
// when the working list cannot be made, 7 when an out list is too small,
// or a status from the requests.
FSA_STATUS CT_FindContainersToDeleteByDisk(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* devices,
                                           uint32_t deviceCount, tag_FSA_CONTAINER* toDelete,
                                           uint32_t* toDeleteCount, uint32_t toDeleteSize,
                                           tag_FSA_CONTAINER* survivors, uint32_t* survivorCount,
                                           uint32_t survivorSize);
// Adds the logical drive of cache entry `entry` to the working list of
// `*count` entries (room for `capacity`), or updates its entry there.
// Raises 6 when a new entry finds the list full.
FSA_STATUS CT_AddToFindList(FSAAPI_CONTEXT* context, FIND_CT_TO_DELETE_STRUCT* list, uint32_t* count,
                            uint32_t capacity, const FSA_PARTITION_CACHE_ELEMENT* entry);
