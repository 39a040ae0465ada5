// Making sure no logical drive uses a drive before it is changed.
#include "fsaapi/logical/changes/PckCheckAndRemoveActiveCtrs.h"

#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <memory>
#include <new>

namespace {

// Room of each list of logical drives.
constexpr uint32_t LIST_BYTES = 1536;
constexpr uint32_t LIST_ENTRIES = LIST_BYTES / sizeof(tag_FSA_CONTAINER);

// The lists are gone; the cache is made to show what the adapter has now.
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
        // 12 deletes whatever the drive holds; 13 also forces it.
        const uint32_t operation = forced != 0 ? FSA_CO_DELETE_UNCONDITIONAL : FSA_CO_DELETE;
        bool deletedOne = false;
        tag_FSA_CONTAINER deleted{};
        for (;;) {
            uint32_t lostCount = 0;
            uint32_t keptCount = 0;
            CT_FindContainersToDeleteByDisk(context, &device, 1, lost.get(), &lostCount, LIST_BYTES, kept.get(),
                                            &keptCount, LIST_BYTES);
            if (lostCount == 0)
                break;
            if (removeAllowed == 0)
                FsaThrow(FsaCheckStatus::ActiveContainersOnDisk);
            const tag_FSA_CONTAINER first = lost[0];
            // A drive the controller reported deleted but still lists would
            // be deleted for ever: it is reported as still using the disk.
            if (deletedOne && first.containerNumber == deleted.containerNumber && first.uniqueId == deleted.uniqueId)
                FsaThrow(FsaCheckStatus::ActiveContainersOnDisk);
            FsaReturnOrThrow(FsaContainer(context->m_hAdapter, &first, operation, nullptr), 1);
            deleted = first;
            deletedOne = true;
            // The lists are read again from what the adapter has now.
            CT_RefreshCache(context);
        }
    } catch (...) {
        lost.reset();
        kept.reset();
        try {
            CT_RefreshCache(context);
        } catch (...) {
            // The first failure is the one reported.
        }
        throw;
    }
    lost.reset();
    kept.reset();
    CT_RefreshCache(context);
    return FSA_STS_SUCCESS;
}
