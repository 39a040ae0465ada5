#include "fsaapi/logical/snapshots/FaosContainerSnapshot.h"

#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"
#include "platform/Kernel.h"

namespace {

void snapshot(FSAAPI_CONTEXT* context, int kind, const FA_COPY_ON_WRITE& cow, uint32_t ctr, uint32_t second)
{
    const bool pause = cow.pause != 0;
    if (pause) {
        faos_PauseContainerIO(context, ctr);
    } else {
        faos_FlushDataOnContainer(context, ctr);
        faos_FlushDataOnContainer(context, ctr);
    }
    struct Resume {
        FSAAPI_CONTEXT* context;
        uint32_t ctr;
        bool paused;
        ~Resume()
        {
            if (paused)
                faos_ResumeContainerIO(context, ctr);
        }
    } resume{context, ctr, pause};
    CT_MakeSnapshot(context, ctr, second, cow.hiddenNumber, cow.reserved, cow.flagged, 0, kind == FA_SNAPSHOT_KIND5);
}

// The host's buffered writes reach the mirror before its halves part, so
// that the split-off copy holds them too; twice, as the second pass also
// catches what the first one's write-out left dirty.
void flushFileSystems()
{
    Platform::current().sync();
    Platform::current().sync();
}

void takeSnapshot(FSAAPI_CONTEXT* context, int kind, const FA_COPY_ON_WRITE* cow, uint32_t ctr, uint32_t second)
{
    switch (kind) {
    case FA_SPLIT_PRIMARY:
        flushFileSystems();
        CT_Split(context, ctr, second);
        return;
    case FA_SPLIT_SECONDARY:
        flushFileSystems();
        CT_SplitTwo(context, ctr, second);
        return;
    case FA_SNAPSHOT:
    case FA_SNAPSHOT_KIND5:
        if (cow == nullptr)
            FsaThrow(FSA_STS_BAD_PARAMETER);
        snapshot(context, kind, *cow, ctr, second);
        return;
    default:
        FsaThrow(FSA_STS_NOT_SUPPORTED);
    }
}

} // namespace

void faos_TakeContainerSnapshot(FSAAPI_CONTEXT* context, int kind, const FA_COPY_ON_WRITE* cow, uint32_t ctr,
                                uint32_t second)
{
    FsaApiEntryExit trace("faos_TakeContainerSnapshot");
    try {
        takeSnapshot(context, kind, cow, ctr, second);
    } catch (FSA_STATUS status) {
        trace.logToFileV("[throw] faos_TakeContainerSnapshot :%d", static_cast<int>(status));
        throw;
    }
}
