// Failing partitions of a drive through the container layer.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/CtPartitionsAtPlace.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/partitions/CtPartitionCache.h"

namespace {

// Fails each partition; the adapter's configuration changed once the
// first request went out, also when a later one is refused.
void failAll(FSAAPI_CONTEXT* context, const std::vector<Partition>& partitions)
{
    try {
        for (const Partition& partition : partitions)
            CT_SetDead(context, partition.containerNumber(), partition.partitionNumber());
    } catch (...) {
        CT_InvalidateCache(context);
        throw;
    }
    if (!partitions.empty())
        CT_InvalidateCache(context);
}

} // namespace

FSA_STATUS CT_SetDeadPartition(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint32_t startSector,
                               uint32_t sectorCount)
{
    FsaApiEntryExit trace("CT_SetDeadPartition");
    failAll(context, CtPartitionsAtPlace(context, deviceHandle, startSector, sectorCount));
    faos_Sleep(CT_SET_DEAD_SETTLE_MILLISECONDS);
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_SetDeadPartitions(FSAAPI_CONTEXT* context, uint32_t deviceHandle)
{
    FsaApiEntryExit trace("CT_SetDeadPartitions");
    CT_UpdateCache(context);
    std::vector<Partition> toFail;
    bool lockedSeen = false;
    {
        FsaPartitionCacheLock lock(context);
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            if (element.entryKind != FSA_PCE_MEMORY_AND_DISK || !CtEntryOnDrive(element, deviceHandle))
                continue;
            if (element.partition.locked())
                lockedSeen = true;
            else
                toFail.push_back(element.partition);
        }
    }
    failAll(context, toFail);
    faos_Sleep(CT_SET_DEAD_SETTLE_MILLISECONDS);
    if (lockedSeen)
        FsaThrow(FsaCheckStatus::PartitionLocked);
    return FSA_STS_SUCCESS;
}
