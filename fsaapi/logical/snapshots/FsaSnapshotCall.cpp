// The one public entry of the snapshot operations.
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/logical/snapshots/FsaSnapshotCreate.h"
#include "fsaapi/logical/snapshots/FsaSnapshotQueries.h"
#include "fsaapi/logical/snapshots/FsaSnapshotRemove.h"

namespace {

bool changesDrives(uint32_t operation)
{
    return operation != FSA_SO_SIZE_ESTIMATE && operation != FSA_SO_STATISTICS;
}

} // namespace

FSA_STATUS FsaSnapshot(FSA_HANDLE handle, uint32_t operation, const tag_FSA_CONTAINER* container,
                       const tag_FSA_CONTAINER* second, void* out, uint32_t chunkBytes)
{
    // Read-only opens take no part in snapshots; the pause is checked after
    // the open mode.
    return FsaApiCall("FsaSnapshot", handle, FsaCallNeedsOf(FsaCallKind::Read, false),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (context->m_access == FSA_ACC_READ_ONLY)
            return FSA_STS_NEEDS_READ_ACCESS;
        if (context->m_paused != 0)
            return FSA_STS_CONTROLLER_PAUSED;
        PCK_ValidateUserChunkSize(context, &chunkBytes);
        if (operation > FSA_SO_LAST)
            return FSA_STS_INVALID_REQUEST;
        if (changesDrives(operation) && context->m_access == FSA_ACC_LL_READ_ONLY)
            return FSA_STS_NEEDS_READ_WRITE;
        if (container == nullptr)
            return FSA_STS_BAD_PARAMETER;
        switch (operation) {
        case FSA_SO_REMOVE:
        case FSA_SO_REMOVE_ALWAYS:
            return FsaSnapshotRemove(context, operation, *container);
        case FSA_SO_SIZE_ESTIMATE:
            return FsaSnapshotSizeEstimate(context, container->containerNumber, chunkBytes,
                                           static_cast<FSA_SNAPSHOT_SIZE*>(out));
        case FSA_SO_STATISTICS:
            return FsaSnapshotStatistics(context, container->containerNumber, static_cast<FSA_SNAPSHOT_STATS*>(out));
        default:
            if (second == nullptr)
                return FSA_STS_BAD_PARAMETER;
            return FsaSnapshotCreate(context, operation, *container, *second, static_cast<tag_FSA_CONTAINER*>(out));
        }
    });
}
