// The adapter's limit on the number of partitions.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/partitions/CtPartitionCache.h"

FSA_STATUS CT_CheckMaxNumberOfPartitions(FSAAPI_CONTEXT* context, uint32_t count)
{
    FsaApiEntryExit trace("CT_CheckMaxNumberOfPartitions");
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    uint32_t maximum = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    CT_GetContainerCount(context, &maximum, &second, FsaBit(info.fsaSupportedOptions3, FSA_OPT3_THIRD_COUNT) ? &third : nullptr,
                         nullptr, 0);

    CT_UpdateCache(context);
    uint64_t inUse = 0;
    {
        FsaPartitionCacheLock lock(context);
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            // Free stretches are not partitions, whatever their record holds.
            if (FsaPceKindIsFree(element.entryKind))
                continue;
            if (element.partition.ownerSerial() == info.adapterSerial[0] || element.entryKind == FSA_PCE_MEMORY_AND_DISK)
                ++inUse;
        }
    }
    if (inUse + count > maximum)
        FsaThrow(FsaCheckStatus::PartitionLimitExceeded);
    return FSA_STS_SUCCESS;
}
