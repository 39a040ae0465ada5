#include "fsaapi/partitions/FsaPartitionRecords.h"

#include "fsaapi/os/FaosMutex.h"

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
