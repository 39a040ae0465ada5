// Clearing the partition-table entries of dead partitions.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/CtPartitionsAtPlace.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/partitions/CtPartitionCache.h"

namespace {

constexpr uint64_t SECTOR_BYTES = FSA_BLOCK_SIZE;

// Zeroes the table entries, then has the adapter re-read its configuration.
// A refused zeroing leaves the table changed: the cache is dropped before
// the failure goes on.
void clearEntries(FSAAPI_CONTEXT* context, const std::vector<uint32_t>& tableIndexes)
{
    try {
        for (uint32_t index : tableIndexes)
            CT_PartitionEntryZero(context, index);
    } catch (...) {
        if (!tableIndexes.empty())
            CT_InvalidateCache(context);
        throw;
    }
    CT_ReConfig(context, 0);
}

bool dead(const FSA_PARTITION_CACHE_ELEMENT& element)
{
    const Partition& partition = element.partition;
    const uint32_t member = partition.memberIndex();
    if (member < 32 && ((partition.deadMemberMap() >> member) & 1u) != 0)
        return true;
    return element.entryKind == FSA_PCE_MEMORY_AND_DISK && !partition.live();
}

// True when the partition lies exactly at the address's place (in bytes).
bool atPlace(const Partition& partition, const FSA_PARTITION& address)
{
    return address.memberStart % SECTOR_BYTES == 0 && address.memberSize % SECTOR_BYTES == 0 &&
           partition.startSector() == address.memberStart / SECTOR_BYTES &&
           partition.sectorCount() == address.memberSize / SECTOR_BYTES;
}

} // namespace

FSA_STATUS CT_ClearDeadPartition(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint64_t startSector,
                                 uint64_t sectorCount)
{
    FsaApiEntryExit trace("CT_ClearDeadPartition");
    std::vector<uint32_t> tableIndexes;
    for (const Partition& partition : CtPartitionsAtPlace(context, deviceHandle, startSector, sectorCount))
        tableIndexes.push_back(partition.tableIndex());
    clearEntries(context, tableIndexes);
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_RemoveDeadPartitions(FSAAPI_CONTEXT* context, uint32_t deviceHandle, const FSA_PARTITION* partition)
{
    FsaApiEntryExit trace("CT_RemoveDeadPartitions");
    CT_UpdateCache(context);
    std::vector<uint32_t> tableIndexes;
    bool lockedLeft = false;
    bool withoutTable = false;
    {
        FsaPartitionCacheLock lock(context);
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            if (!CtEntryOnDrive(element, deviceHandle) || !dead(element))
                continue;
            if (element.partition.locked())
                lockedLeft = true;
            else if (element.entryKind == FSA_PCE_NO_TABLE)
                withoutTable = true;
            else if (partition == nullptr || atPlace(element.partition, *partition))
                tableIndexes.push_back(element.partition.tableIndex());
        }
    }
    // A drive without a valid partition table is refused before any entry
    // is cleared, so the table is never left half done.
    if (withoutTable)
        FsaThrow(FsaCheckStatus::InvalidDevice);
    clearEntries(context, tableIndexes);
    if (lockedLeft)
        FsaThrow(FsaCheckStatus::DeadPartitionLocked);
    return FSA_STS_SUCCESS;
}
