// The partition cache of an open adapter and the small functions that read
// it: refreshing it, walking it under its mutex, logical-drive unique
// identifiers, the partition behind a logical drive, candidate spares,
// conflicting partitions, and the logical-drive lookup by QorIo handle.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaThrowMode.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;
struct FIND_CT_TO_DELETE_STRUCT;

enum : FSA_STATUS {
    FSA_STS_NO_PARTITION_WITH_SPACE = 107,    // none within two levels of logical drives
    FSA_STS_CONTAINER_WITHOUT_PARTITIONS = 128,
};

// Refreshes the partition list and the logical-drive identifier list from
// the controller unless the cache is valid; takes the API mutex as a
// public call does. Returns 1; raises 91 when memory runs out, or the
// failure of a request.
uint32_t CT_UpdateCache(FSAAPI_CONTEXT* context);

// Marks the cache stale (CT_InvalidateCache) and refreshes it at once.
void CT_RefreshCache(FSAAPI_CONTEXT* context);

// Drops the adapter's cached configuration and rebuilds it at once: 1, 9
// (unknown handle), 123 (open mode outside 0 to 6), or the failure of a
// request.
FSA_STATUS FsaForcePartitionCacheUpdate(FSA_HANDLE handle);

// The context's partition cache, created empty and invalid on first use
// (raises 91 when it cannot be made).
FsaPartitionCache& CT_GetPartitionCache(FSAAPI_CONTEXT* context);
// The cache's mutex (the cache is created when it does not exist yet).
CMutexHandle* CT_GetPartitionCacheMutex(FSAAPI_CONTEXT* context);

// Holds the partition cache's mutex while a reader walks the list; call
// CT_UpdateCache first. release() lets go early (before waiting or raising).
class FsaPartitionCacheLock {
public:
    explicit FsaPartitionCacheLock(FSAAPI_CONTEXT* context);
    ~FsaPartitionCacheLock();
    FsaPartitionCacheLock(const FsaPartitionCacheLock&) = delete;
    FsaPartitionCacheLock& operator=(const FsaPartitionCacheLock&) = delete;

    FsaPartitionCache& cache() { return *cache_; }
    // The list, read-only: only the cache's refresh changes it.
    const std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries() const { return cache_->entries; }
    void release();

private:
    FsaPartitionCache* cache_;
    bool held_;
};

// The unique identifier of logical drive `container`: the firmware's serial
// number of it, else through the partition cache. 1 with `*uid` set, or 0
// with `*uid` 0 (also when the cache cannot be read). Never raises.
uint32_t CTGetUid(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* uid);

// The in-memory partition that holds the data of logical drive `container`
// (for a drive built on other logical drives, one of theirs, one level
// down). 1, or 11 (no such drive), 128 (a drive without partitions), 107
// (no partition with disk space within two levels): returned when `mode`
// is non-zero, raised otherwise. `nested` is 0 from callers.
FSA_STATUS CT_GetPartitionForContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t nested,
                                       Partition* partition, FSA_THROW_MODE mode);

// The candidate-spare value kept in the software-metadata sector of drive
// `deviceHandle`, or 0 (no such sector, no tag, or a failed read).
uint32_t CT_IsCandidateSpare(FSAAPI_CONTEXT* context, uint32_t deviceHandle);

// Replaces the entry's logical drive by the topmost one it belongs to: the
// second owner, then the morph, then the snapshot link, the last present
// one winning.
void CT_CheckForHigherUpContainers(FSAAPI_CONTEXT* context, FIND_CT_TO_DELETE_STRUCT* entry);

// True when a valid owner number of `a` equals a valid owner number of `b`.
bool DoPartitionContainerNumbersMatch(const Partition* a, const Partition* b);

// True when `element` is not live but a live cached partition of the same
// logical drive exists. Call CT_UpdateCache first; takes the cache mutex.
bool CT_IsConflictingPartition(FSAAPI_CONTEXT* context, const FSA_PARTITION_CACHE_ELEMENT* element);

// The most partitions one logical drive may have on the adapter.
uint32_t CT_GetMaxNumberOfCtrPartitions(FSAAPI_CONTEXT* context);

// The container number of the QorIo logical device `handle`: from the
// online list (by its identifier), then the offline records (by logical-
// device handle); -1 when neither has it.
int32_t CT_FindCtrNumFromHandle(FSAAPI_CONTEXT* context, uint32_t handle);
