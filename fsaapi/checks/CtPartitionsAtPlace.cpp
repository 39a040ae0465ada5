#include "fsaapi/checks/CtPartitionsAtPlace.h"

#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/partitions/CtPartitionCache.h"

std::vector<Partition> CtPartitionsAtPlace(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint64_t startSector,
                                           uint64_t sectorCount)
{
    CT_UpdateCache(context);
    std::vector<Partition> matches;
    bool lockedMatch = false;
    {
        FsaPartitionCacheLock lock(context);
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            const Partition& partition = element.partition;
            if (!CtEntryOnDrive(element, deviceHandle) || partition.startSector() != startSector || partition.sectorCount() != sectorCount)
                continue;
            if (partition.locked())
                lockedMatch = true;
            else
                matches.push_back(partition);
        }
    }
    if (lockedMatch)
        FsaThrow(FsaCheckStatus::PartitionLocked);
    if (matches.empty())
        FsaThrow(FsaCheckStatus::PartitionNotFound);
    return matches;
}
