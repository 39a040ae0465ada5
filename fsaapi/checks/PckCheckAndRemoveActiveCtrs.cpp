// Making sure no logical drive uses a drive before it is changed.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/container/CtInvalidateCache.h"
#include "fsaapi/core/FsaApiEntryExit.h"
#include "fsaapi/device/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <memory>
#include <new>

namespace {

// Room of each list of logical drives.
constexpr uint32_t LIST_BYTES = 1536;
constexpr uint32_t LIST_ENTRIES = LIST_BYTES / sizeof(tag_FSA_CONTAINER);

// The lists are gone; the cache is made to show what the adapter has now.
void refreshCache(FSAAPI_CONTEXT* context)
{
    CT_InvalidateCache(context);
    CT_UpdateCache(context);
}

} // namespace

FSA_STATUS PCK_CheckAndRemoveActiveCtrs(FSAAPI_CONTEXT* context, uint32_t deviceHandle, int removeAllowed, int forced)
{
    FsaApiEntryExit trace("PCK_CheckAndRemoveActiveCtrs");
    std::unique_ptr<tag_FSA_CONTAINER[]> lost(new (std::nothrow) tag_FSA_CONTAINER[LIST_ENTRIES]);
    std::unique_ptr<tag_FSA_CONTAINER[]> kept(new (std::nothrow) tag_FSA_CONTAINER[LIST_ENTRIES]);
    if (!lost || !kept)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);

    FSA_STORAGE_DEVICE device{};
    SCSI_GetStandardID(context, &device, deviceHandle);
    try {
        uint32_t lostCount = 0;
        uint32_t keptCount = 0;
        CT_FindContainersToDeleteByDisk(context, &device, 1, lost.get(), &lostCount, LIST_BYTES, kept.get(), &keptCount,
                                        LIST_BYTES);
        if (lostCount != 0) {
            if (removeAllowed == 0)
                FsaThrow(FsaCheckStatus::ActiveContainersOnDisk);
            // Deleting logical drives is not available yet: each listed
            // drive would be deleted with logical-drive operation 12 (13
            // when `forced`) and the lists rebuilt until none is left. A
            // drive still in use is reported instead of being half removed.
            (void)forced;
            FsaThrow(FsaCheckStatus::NotImplemented);
        }
    } catch (...) {
        lost.reset();
        kept.reset();
        try {
            refreshCache(context);
        } catch (...) {
            // The first failure is the one reported.
        }
        throw;
    }
    lost.reset();
    kept.reset();
    refreshCache(context);
    return FSA_STS_SUCCESS;
}
