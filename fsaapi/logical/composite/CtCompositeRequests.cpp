#include "fsaapi/logical/composite/CtCompositeRequests.h"

#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

namespace {

constexpr uint32_t CT_STATUS_LOCKED = 3;
constexpr uint32_t CT_STATUS_MIRRORING = 37;

// A request that changes the drive: the caches are dropped on success.
void changing(FSAAPI_CONTEXT* context, const CtRequest& request, uint32_t success,
              std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise)
{
    CtSendExpecting(context, request, success, mappings, otherwise);
    CT_InvalidateCache(context);
}

} // namespace

void CT_GenerateMirror(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice)
{
    FsaApiEntryExit trace("CT_GenerateMirror");
    CtRequest request{CT_GEN_MIRROR, container, slice};
    changing(context, request, CT_STATUS_MIRRORING, {{CT_STATUS_LOCKED, 42}}, 47);
}

void CT_GenerateMirror2(FSAAPI_CONTEXT* context, const MirrorCommand& command)
{
    FsaApiEntryExit trace("CT_GenerateMirror2");
    if (command.count > MIRROR_COMMAND_MAX_DRIVES)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    CT_CheckMaxNumberOfPartitions(context, command.count);
    CtRequest request{CT_GEN_MIRROR2, command.container};
    request.data = &command;
    request.dataLength = sizeof command;
    changing(context, request, CT_STATUS_MIRRORING, {{CT_STATUS_LOCKED, 42}}, 47);
}

void CT_VolumeAdd(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice, uint32_t blocks)
{
    FsaApiEntryExit trace("CT_VolumeAdd");
    CT_CheckMaxNumberOfPartitions(context, 1);
    CtRequest request{CT_VOLUME_ADD, container, slice, blocks};
    const CtReply reply = CtSend(context, request, 1);
    if (reply.ctStatus == 7 || reply.ctStatus == 131) {
        CT_InvalidateCache(context);
        return;
    }
    FsaThrow(reply.ctStatus == CT_STATUS_LOCKED ? static_cast<FSA_STATUS>(42) : static_cast<FSA_STATUS>(46));
}

void CT_Promote(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_Promote");
    CT_CheckMaxNumberOfPartitions(context, 1);
    CtRequest request{CT_PROMOTE, container};
    changing(context, request, 186, {{188, FSA_STS_CONTAINER_NOT_FOUND}, {189, 22}}, 108);
}

void CT_AddLevel(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_AddLevel");
    CT_CheckMaxNumberOfPartitions(context, 1);
    CtRequest request{CT_ADD_LEVEL, container};
    changing(context, request, 216, {}, 127);
}
