#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"

#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>

namespace {

constexpr uint32_t FAILOVER_QUALIFIER = 2;
constexpr uint32_t CT_STATUS_FAILOVER_DATA = 86;
constexpr uint32_t CT_STATUS_FAILOVER_CHANGED = 82;
constexpr uint32_t CT_STATUS_DATA_READ = 208;
// fsaSupportedOptions2: the failover requests accept the all-drives value.
constexpr unsigned FSA_OPT2_FAILOVER_ALL = 4;

constexpr uint32_t SPARE_BLOCK = 2;
constexpr uint32_t SPARE_ENTRY_SIZE = 8;
constexpr uint32_t SPARE_SIGNATURE = 0x92755;
constexpr uint32_t SPARE_SIGNATURE_ALT = 0x1FA11FA1;

// A failover request for `container`; the all-drives value carries no
// qualifier and becomes 99 on adapters that do not take it.
CtRequest failoverRequest(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container)
{
    CtRequest request{subcommand, container};
    if (container != CT_FAILOVER_ALL_CONTAINERS)
        return request;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_FAILOVER_ALL))
        request.param0 = CT_FAILOVER_ALL_CONTAINERS_OLD;
    return request;
}

bool isAll(uint32_t container) { return container == CT_FAILOVER_ALL_CONTAINERS; }

} // namespace

void CT_GetFailover(FSAAPI_CONTEXT* context, uint32_t container, FailoverSlices* slicesOut)
{
    FsaApiEntryExit trace("CT_GetFailover");
    FailoverSlices local;
    FailoverSlices& out = slicesOut != nullptr ? *slicesOut : local;
    std::memset(&out, 0, sizeof out);
    CtRequest request = failoverRequest(context, CT_GET_FAILOVER_DATA, container);
    request.param1 = isAll(container) ? 0 : FAILOVER_QUALIFIER;
    request.answer = out.bytes;
    request.answerSize = sizeof out.bytes;
    out.delivered = CtSendExpecting(context, request, CT_STATUS_FAILOVER_DATA, {}, 50).delivered;
}

void CT_ClearFailover(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice)
{
    FsaApiEntryExit trace("CT_ClearFailover");
    if (container == CT_FAILOVER_NO_CONTAINER)
        return;
    CtRequest request = failoverRequest(context, CT_CLEAR_FAILOVER, container);
    request.param1 = slice;
    request.param2 = isAll(container) ? 0 : FAILOVER_QUALIFIER;
    CtSendExpecting(context, request, CT_STATUS_FAILOVER_CHANGED, {}, 49);
}

void CT_AssignFailover(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice)
{
    FsaApiEntryExit trace("CT_AssignFailover");
    CtRequest request = failoverRequest(context, CT_ASSIGN_FAILOVER, container);
    request.param1 = slice;
    request.param2 = isAll(container) ? 0 : FAILOVER_QUALIFIER;
    CtSendExpecting(context, request, CT_STATUS_FAILOVER_CHANGED, {{389, 610}}, 49);
}

void CT_UseAutoFailover(FSAAPI_CONTEXT* context, uint32_t value)
{
    FsaApiEntryExit trace("CT_UseAutoFailover");
    CtRequest request{CT_SET_FAILOVER_OPTION, value};
    CtSendExpecting(context, request, CT_STATUS_OK, {}, 469);
}

void CT_GetAutoFailover(FSAAPI_CONTEXT* context, uint32_t* valueOut)
{
    FsaApiEntryExit trace("CT_GetAutoFailover");
    if (valueOut != nullptr)
        *valueOut = 0;
    const CtReply reply = CtSend(context, CtRequest{CT_GET_FAILOVER_OPTION}, 1);
    if (valueOut != nullptr)
        *valueOut = reply.result1;
    if (reply.ctStatus != CT_STATUS_OK)
        FsaThrow(470);
}

bool CT_ReadData(FSAAPI_CONTEXT* context, void* destination, uint32_t size, uint32_t slice, uint32_t block)
{
    FsaApiEntryExit trace("CT_ReadData");
    if (destination == nullptr && size != 0)
        return false;
    CtRequest request{CT_READ_DATA, slice, block};
    request.answer = destination;
    request.answerSize = size;
    try {
        const CtReply reply = CtSend(context, request, 0);
        return reply.exchange == FSA_STS_SUCCESS && reply.ctStatus == CT_STATUS_DATA_READ;
    } catch (FSA_STATUS) {
        return false; // a broken answer reads as nothing delivered
    }
}

uint32_t CT_GetSliceFailoverCount(FSAAPI_CONTEXT* context, uint32_t slice)
{
    FsaApiEntryExit trace("CT_GetSliceFailoverCount");
    unsigned char block[FSA_BLOCK_SIZE] = {};
    if (!CT_ReadData(context, block, sizeof block, slice, SPARE_BLOCK))
        return 0;
    const FsaByteReader in(block, sizeof block);
    uint32_t count = 0;
    for (uint32_t offset = 0; offset < sizeof block; offset += SPARE_ENTRY_SIZE) {
        const uint32_t signature = in.u32(offset);
        if (signature == SPARE_SIGNATURE || signature == SPARE_SIGNATURE_ALT)
            ++count;
    }
    return count;
}
