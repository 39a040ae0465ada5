#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"

#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

#include <cstring>

namespace {

// A drive request answered into `answer`, raising exchange failures; the
// reply's words.
CtReply reading(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container, void* answer, uint32_t size)
{
    CtRequest request{subcommand, container};
    request.answer = answer;
    request.answerSize = size;
    if (answer != nullptr)
        std::memset(answer, 0, size);
    return CtSend(context, request, 1);
}

// 1 when `reply` carries `success`, else `failure`.
FSA_STATUS judged(const CtReply& reply, uint32_t success, FSA_STATUS failure)
{
    return reply.ctStatus == success ? FSA_STS_SUCCESS : failure;
}

} // namespace

void CT_GetSnapshotInfo(FSAAPI_CONTEXT* context, uint32_t container, FsaSnapshotInfo* infoOut)
{
    FsaApiEntryExit trace("CT_GetSnapshotInfo");
    FsaSnapshotInfo local;
    FsaSnapshotInfo& out = infoOut != nullptr ? *infoOut : local;
    if (reading(context, CT_GET_SNAPSHOT_INFO, container, out.bytes, sizeof out.bytes).ctStatus != 262)
        FsaThrow(219);
}

void CT_RemoveSnapshot(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_RemoveSnapshot");
    CtRequest request{CT_REMOVE_SNAPSHOT, container};
    CtSendExpecting(context, request, 234, {{3, 42}}, 184);
    CT_InvalidateCache(context);
}

FSA_STATUS CT_GetSSMapInfo(FSAAPI_CONTEXT* context, uint32_t container, SnapshotMap* mapOut)
{
    FsaApiEntryExit trace("CT_GetSSMapInfo");
    SnapshotMap local;
    SnapshotMap& out = mapOut != nullptr ? *mapOut : local;
    const CtReply reply = reading(context, CT_GET_SS_MAP_INFO, container, out.bytes, sizeof out.bytes);
    return CtMapStatus(reply.ctStatus, {{378, 175}, {379, FSA_STS_BAD_PARAMETER}}, FSA_STS_SUCCESS);
}

void CT_WriteUserFlags(FSAAPI_CONTEXT* context, uint32_t container, uint16_t flags)
{
    FsaApiEntryExit trace("CT_WriteUserFlags");
    CtRequest request{CT_WRITE_USER_FLAGS, container, flags};
    CtSendExpecting(context, request, 236, {}, 182);
}

void CT_ReadUserFlags(FSAAPI_CONTEXT* context, uint32_t container, uint16_t* flagsOut)
{
    FsaApiEntryExit trace("CT_ReadUserFlags");
    const CtReply reply = reading(context, CT_READ_USER_FLAGS, container, nullptr, 0);
    if (flagsOut != nullptr)
        *flagsOut = static_cast<uint16_t>(reply.result1);
    if (reply.ctStatus != 237)
        FsaThrow(181);
}

void CT_SetDumpContainerFlag(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_SetDumpContainerFlag");
    uint16_t flags = 0;
    CT_ReadUserFlags(context, container, &flags);
    CT_WriteUserFlags(context, container, static_cast<uint16_t>(flags | CT_USER_FLAG_DUMP));
}

FSA_STATUS CT_GetName(FSAAPI_CONTEXT* context, uint32_t container, unsigned char (&labelOut)[CT_LABEL_SIZE])
{
    FsaApiEntryExit trace("CT_GetName");
    return judged(reading(context, CT_READ_NAME, container, labelOut, CT_LABEL_SIZE), CT_STATUS_OK, 349);
}

FSA_STATUS CT_SetName(FSAAPI_CONTEXT* context, uint32_t container, const unsigned char (&label)[CT_LABEL_SIZE])
{
    FsaApiEntryExit trace("CT_SetName");
    CtRequest request{CT_WRITE_NAME, container};
    request.data = label;
    request.dataLength = CT_LABEL_SIZE;
    return judged(CtSend(context, request, 1), CT_STATUS_OK, 348);
}

FSA_STATUS CT_CacheToss(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* valueInOut)
{
    FsaApiEntryExit trace("CT_CacheToss");
    CtRequest request{CT_TOSS_CACHE, container, valueInOut != nullptr ? *valueInOut : 0u};
    const CtReply reply = CtSend(context, request, 1);
    if (valueInOut != nullptr)
        *valueInOut = reply.result1;
    return judged(reply, CT_STATUS_OK, 328);
}

FSA_STATUS CT_GetGlobalCacheStats(FSAAPI_CONTEXT* context, uint32_t selector, uint32_t size, void* statsOut)
{
    FsaApiEntryExit trace("CT_GetGlobalCacheStats");
    if (statsOut == nullptr && size != 0)
        return FSA_STS_BAD_PARAMETER;
    // The same statistics asked again while the configuration is held (one
    // per logical drive in a listing) come from the first answer, which
    // fills the whole buffer; a request is sent into a cleared one.
    CtReply reply{FSA_STS_SUCCESS, 0, selector, 0};
    reply.exchange = CtRememberedConfigRead(context, CT_CACHE_STAT, &reply.ctStatus, &reply.result1, statsOut,
                                            statsOut != nullptr ? size : 0, 1, nullptr, 0, true);
    return judged(reply, CT_STATUS_OK, 329);
}

FSA_STATUS CT_GetGlobalCacheStatsPart(FSAAPI_CONTEXT* context, uint32_t selector, uint32_t size, uint32_t offset,
                                      void* partOut, uint32_t length)
{
    // Traced as the whole read it is.
    FsaApiEntryExit trace("CT_GetGlobalCacheStats");
    CtReply reply{FSA_STS_SUCCESS, 0, selector, 0};
    reply.exchange = CtRememberedConfigReadPart(context, CT_CACHE_STAT, &reply.ctStatus, &reply.result1, size, 1,
                                                offset, partOut, length);
    if (reply.exchange == FSA_STS_BAD_PARAMETER)
        return FSA_STS_BAD_PARAMETER;
    return judged(reply, CT_STATUS_OK, 329);
}

FSA_STATUS CT_UpdateCacheParms(FSAAPI_CONTEXT* context, uint32_t container, const CacheSetCommand* command)
{
    FsaApiEntryExit trace("CT_UpdateCacheParms");
    if (command == nullptr)
        return FSA_STS_BAD_PARAMETER;
    CtRequest request{CT_CACHE_SET, container};
    request.data = command;
    request.dataLength = sizeof *command;
    return judged(CtSend(context, request, 1), 264, 321);
}

FSA_STATUS CT_GetBadStripeInfo(FSAAPI_CONTEXT* context, uint32_t container, _FSA_BAD_STRIPE_ENTRY* entryOut)
{
    FsaApiEntryExit trace("CT_GetBadStripeInfo");
    _FSA_BAD_STRIPE_ENTRY local;
    _FSA_BAD_STRIPE_ENTRY& out = entryOut != nullptr ? *entryOut : local;
    CtRequest request{CT_GET_BST_INFO, container};
    request.answer = &out;
    request.answerSize = sizeof out;
    std::memset(&out, 0, sizeof out);
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange == FSA_STS_SUCCESS && reply.ctStatus == 387)
        return FSA_STS_BAD_PARAMETER;
    return reply.exchange;
}
