#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"

#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

namespace {

constexpr uint32_t CT_STATUS_SNAPSHOT_MADE = 232;

} // namespace

void CT_MakeSnapshot(FSAAPI_CONTEXT* context, uint32_t source, uint32_t snapshot, uint32_t cowWord2,
                     uint32_t cowWord1, uint32_t cowWord0, uint32_t signature, int kind5)
{
    FsaApiEntryExit trace("CT_MakeSnapshot");
    const FSA_STATUS room = CT_CheckMaxNumberOfPartitions(context, 2);
    if (room != FSA_STS_SUCCESS)
        FsaThrow(room);
    CtMakeSnapshotRecord record{};
    record.source = source;
    record.snapshot = snapshot;
    record.cowWord2 = cowWord2;
    record.cowWord0 = cowWord0;
    record.cowWord1 = cowWord1;
    record.signature = signature != 0 ? signature : CT_GetFakeSimSignature();
    record.kind5 = kind5 != 0 ? 1 : 0;
    CtRequest request{CT_MAKE_SNAPSHOT, source, snapshot};
    request.data = &record;
    request.dataLength = sizeof record;
    CtSendExpecting(context, request, CT_STATUS_SNAPSHOT_MADE, {{3, 42}, {242, 245}, {250, 190}, {327, 472}}, 183);
    CT_InvalidateCache(context);
}
