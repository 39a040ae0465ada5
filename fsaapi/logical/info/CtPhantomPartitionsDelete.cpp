// Clearing the partitions a hidden logical drive left behind.
#include "fsaapi/logical/info/CtPhantomPartitionsDelete.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/logical/changes/CtContainerCacheChecks.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <tuple>
#include <vector>

FSA_STATUS deletePhantomContainerPartitions(FSA_HANDLE handle, uint32_t containerNumber)
{
    return FsaApiCall("deletePhantomContainerPartitions", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        FSA_GENERAL_INFO2 refreshed;
        FsaGetGeneralInformation2Ex(handle, 0, &refreshed, 0);
        CT_UpdateCache(context);
        // A drive the host can reach is never cleared this way.
        if (!CtContainerIsHidden(context, containerNumber))
            return FSA_STS_CONTAINER_NOT_FOUND;

        FsaPartitionCacheLock lock(context);
        // Clearing a partition drops the cache, so the places are taken
        // first; each place is cleared once, whichever entries show it.
        std::vector<std::tuple<uint32_t, uint64_t, uint64_t>> places;
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            const Partition& partition = element.partition;
            if (FsaPceKindIsFree(element.entryKind))
                continue;
            if (partition.containerNumber() != containerNumber && partition.containerNumber2() != containerNumber)
                continue;
            const auto place = std::make_tuple(partition.slice(), partition.startSector(), partition.sectorCount());
            if (std::find(places.begin(), places.end(), place) == places.end())
                places.push_back(place);
        }
        for (const auto& place : places)
            CT_ClearDeadPartition(context, std::get<0>(place), std::get<1>(place), std::get<2>(place));
        return places.empty() ? FSA_STS_CONTAINER_NOT_FOUND : FSA_STS_SUCCESS;
    });
}
