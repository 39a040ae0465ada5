#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"

#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

namespace {

constexpr uint32_t SPLIT_SIGNATURE = 0x53504C54; // "SPLT"
constexpr uint32_t CT_STATUS_SPLIT = 134;

void split(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container, uint32_t newNumber)
{
    CtRequest request{subcommand, container, newNumber, CT_GetFakeSimSignature()};
    CtSendChangingConfig(context, request, CT_STATUS_SPLIT, {{3, 42}}, 54);
}

} // namespace

uint32_t CT_GetFakeSimSignature() { return SPLIT_SIGNATURE; }

void CT_Split(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber)
{
    FsaApiEntryExit trace("CT_Split");
    split(context, CT_SPLIT, container, newNumber);
}

void CT_SplitTwo(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber)
{
    FsaApiEntryExit trace("CT_SplitTwo");
    split(context, CT_SPLIT2, container, newNumber);
}

void CT_UnMirror(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_UnMirror");
    CtRequest request{CT_UNMIRROR, container};
    CtSendChangingConfig(context, request, 89, {{3, 42}}, 51);
}

void CT_SetMirrorDelay(FSAAPI_CONTEXT* context, uint32_t container, uint32_t delay)
{
    FsaApiEntryExit trace("CT_SetMirrorDelay");
    CtRequest request{CT_MIRROR_DELAY, container, delay};
    CtSendExpecting(context, request, 0, {{1, 41}}, 44);
}

void CT_GetContainerDelay(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* delayOut)
{
    FsaApiEntryExit trace("CT_GetContainerDelay");
    CtRequest request{CT_GET_DELAY, container};
    const CtReply reply = CtSend(context, request, 1);
    if (delayOut != nullptr)
        *delayOut = reply.result1;
}
