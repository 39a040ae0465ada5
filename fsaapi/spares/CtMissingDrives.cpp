#include "fsaapi/spares/CtMissingDrives.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <new>

namespace {

enum : uint8_t {
    PPI_KIND_DRIVE = 1,
    PPI_KIND_DRIVE_GROUP = 3,
};

bool compareAddresses(const FSA_PPI_ENTRY& a, const FSA_PPI_ENTRY& b) { return a.deviceHandle < b.deviceHandle; }

// True when the adapter no longer finds a device with `handle`.
bool deviceMissing(FSAAPI_CONTEXT* context, uint32_t handle)
{
    FSA_STORAGE_DEVICE device = {};
    SCSI_GetStandardID(context, &device, handle);
    FSA_STORAGE_DEVICE_INFO info = {};
    return FsaGetStorageDeviceInfo(context->m_hAdapter, 0, &device, &info) != FSA_STS_SUCCESS;
}

} // namespace

std::vector<FSA_PPI_ENTRY>& CT_PpiTable(FSAAPI_CONTEXT* context) { return CT_GetPartitionCache(context).ppiTable; }

const std::vector<FSA_PPI_ENTRY>& CT_MissingDiskList(FSAAPI_CONTEXT* context)
{
    return CT_GetPartitionCache(context).missingDisks;
}

void CT_GetMissingPPITableEntries(FSAAPI_CONTEXT* context, FSA_PPI_ENTRY* entries, uint32_t capacity, uint32_t* count)
{
    FsaApiEntryExit trace("CT_GetMissingPPITableEntries");
    uint32_t found = 0;
    for (const FSA_PPI_ENTRY& entry : CT_PpiTable(context)) {
        if ((entry.flags & FSA_PPI_FLAG_MISSING) == 0 || found >= capacity || entries == nullptr)
            continue;
        FSA_PPI_ENTRY& copy = entries[found++];
        copy = {};
        copy.word0 = entry.word0;
        copy.word1 = entry.word1;
        copy.deviceHandle = entry.deviceHandle;
        copy.count = entry.count;
        copy.flags = entry.flags;
    }
    if (count != nullptr)
        *count = found;
}

void CT_SortMissingDrives(FSAAPI_CONTEXT* context, const FSA_PPI_ENTRY* candidates, FSA_PPI_ENTRY* result, uint32_t n,
                          uint32_t* count)
{
    FsaApiEntryExit trace("CT_SortMissingDrives");
    uint32_t appended = 0;
    if (candidates != nullptr && result != nullptr) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t handle = candidates[i].deviceHandle;
            if (handle == FSA_PPI_NO_DEVICE)
                continue;
            const bool seen = std::any_of(candidates, candidates + i,
                                          [handle](const FSA_PPI_ENTRY& e) { return e.deviceHandle == handle; });
            if (seen || !deviceMissing(context, handle))
                continue;
            result[appended++] = candidates[i];
        }
        std::sort(result, result + appended, compareAddresses);
    }
    if (count != nullptr)
        *count = appended;
}

FSA_STATUS CT_GetMissingDiskList(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetMissingDiskList");
    FsaPartitionCache* cache = nullptr;
    try {
        cache = &CT_GetPartitionCache(context);
    } catch (FSA_STATUS status) {
        return status;
    }
    cache->missingDisks.clear();
    try {
        const std::vector<FSA_PPI_ENTRY>& table = cache->ppiTable;
        if (table.empty())
            return FSA_STS_SUCCESS;
        std::vector<FSA_PPI_ENTRY> missing(table.size());
        uint32_t missingCount = 0;
        CT_GetMissingPPITableEntries(context, missing.data(), static_cast<uint32_t>(missing.size()), &missingCount);
        if (missingCount == 0)
            return FSA_STS_SUCCESS;

        std::vector<FSA_PPI_ENTRY> kept;
        for (uint32_t i = 0; i < missingCount;) {
            const FSA_PPI_ENTRY& entry = missing[i];
            const uint8_t kind = entry.flags & FSA_PPI_KIND_MASK;
            if ((kind == PPI_KIND_DRIVE || kind == PPI_KIND_DRIVE_GROUP) && entry.count != 0) {
                kept.push_back(entry);
                ++i;
            } else if (entry.count != 0) {
                i += entry.count; // the whole group this entry heads
            } else {
                ++i;
            }
        }

        std::vector<FSA_PPI_ENTRY> result(kept.size());
        uint32_t found = 0;
        CT_SortMissingDrives(context, kept.data(), result.data(), static_cast<uint32_t>(kept.size()), &found);
        result.resize(found);
        result.shrink_to_fit();
        cache->missingDisks = std::move(result);
    } catch (const std::bad_alloc&) {
        cache->missingDisks.clear();
        return FSA_STS_OUT_OF_MEMORY;
    }
    return FSA_STS_SUCCESS;
}

void CT_DebugPrintPPIEntries(FSAAPI_CONTEXT* /*context*/) { FsaApiEntryExit trace("CT_DebugPrintPPIEntries"); }
