#include "fsaapi/partitions/FsaPartitionRecords.h"

#include "fsaapi/base/sync/FaosMutex.h"

FsaPartitionCache::FsaPartitionCache() : mutex(faos_CreateMutex("PartitionCacheMutex")) {}

FsaPartitionCache::~FsaPartitionCache()
{
    if (mutex == nullptr)
        return;
    try {
        faos_DestroyMutex(mutex);
    } catch (...) {
        // A mutex that cannot be destroyed is left to the process.
    }
}

void FsaPartitionCache::indexSlices()
{
    entriesOfSlice.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        entriesOfSlice[entries[i].partition.slice()].push_back(static_cast<uint32_t>(i));
    indexedEntries = entries.data();
    indexedCount = entries.size();
}

const std::vector<uint32_t>* FsaPartitionCache::indexedSlice(uint32_t slice, bool& indexed) const
{
    indexed = indexedEntries == entries.data() && indexedCount == entries.size() && !entries.empty();
    if (!indexed)
        return nullptr;
    const auto found = entriesOfSlice.find(slice);
    return found == entriesOfSlice.end() ? nullptr : &found->second;
}
