#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"

#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

namespace {

// A drive request whose CT status is either `success` or raises `otherwise`.
void simple(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container, uint32_t success, FSA_STATUS otherwise)
{
    CtRequest request{subcommand, container};
    CtSendExpecting(context, request, success, {}, otherwise);
}

constexpr uint32_t CT_STATUS_SCRUB_STARTED = 163;

// The checks without repair and the scrubs share their answers and
// differ in the failures they raise.
void check(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container, bool repairs)
{
    CtRequest request{subcommand, container};
    if (repairs)
        CtSendExpecting(context, request, CT_STATUS_SCRUB_STARTED, {{166, 96}, {168, 41}, {176, 97}}, 98);
    else
        CtSendExpecting(context, request, CT_STATUS_SCRUB_STARTED, {{166, 364}, {168, 41}, {176, 365}}, 366);
}

} // namespace

void CT_LockContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_LockContainer");
    simple(context, CT_LOCK_CONTAINER, container, 11, 56);
}

void CT_UnlockContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_UnlockContainer");
    simple(context, CT_UNLOCK_CONTAINER, container, 13, 57);
}

void CT_MakeReadOnly(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_MakeReadOnly");
    simple(context, CT_MAKE_READ_ONLY, container, 141, 104);
}

void CT_MakeReadWrite(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_MakeReadWrite");
    simple(context, CT_MAKE_READ_WRITE, container, 141, 105);
}

void CT_OfflineContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_OfflineContainer");
    simple(context, CT_CONTAINER_OFFLINE, container, 309, 365);
}

void CT_LockDrainContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_LockDrainContainer");
    simple(context, CT_LOCK_DRAINIO, container, 308, 41);
}

void CT_FlushContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_FlushContainer");
    simple(context, CT_FLUSH, container, 314, 41);
}

void CT_CheckContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_CheckContainer");
    check(context, CT_SCRUB_NOFIX, container, false);
}

void CT_Check2Container(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_Check2Container");
    check(context, CT_SCRUB2_NOFIX, container, false);
}

void CT_ScrubContainer(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_ScrubContainer");
    check(context, CT_SCRUB, container, true);
}

void CT_Scrub2Container(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_Scrub2Container");
    check(context, CT_SCRUB2, container, true);
}

void CT_Copy(FSAAPI_CONTEXT* context, uint32_t source, uint32_t destination)
{
    FsaApiEntryExit trace("CT_Copy");
    CtRequest request{CT_COPY, source, destination};
    CtSendExpecting(context, request, 24, {{16, 101}, {17, 101}}, 102);
}

void CT_RestartMorph(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_RestartMorph");
    CtRequest request{CT_RESTART_MORPH, container};
    CtSendExpecting(context, request, 253,
                    {{255, 324}, {256, 41}, {257, 325}, {258, 326}, {259, 327}, {260, 91}, {261, 31}, {331, 496},
                     {332, 497}},
                    323);
}

void CT_SetDead(FSAAPI_CONTEXT* context, uint32_t container, uint32_t partition)
{
    FsaApiEntryExit trace("CT_SetDead");
    CtRequest request{CT_SET_DEAD, container, partition};
    CtSendExpecting(context, request, 190, {}, 351);
}

void CT_DestroyContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t value, uint32_t flag)
{
    FsaApiEntryExit trace("CT_DestroyContainer");
    CtRequest request{CT_DESTROY_CONTAINER, container, value, flag != 0 ? 2u : 0u};
    CtSendChangingConfig(context, request, 59, {{3, 42}}, 44);
}

void CT_MoveContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber)
{
    FsaApiEntryExit trace("CT_MoveContainer");
    CtRequest request{CT_MOVE_CONTAINER, container, newNumber};
    CtSendExpecting(context, request, 64, {{3, 42}, {60, 11}, {62, 11}, {61, 41}, {63, 41}}, 43);
    CT_InvalidateCache(context);
}

FSA_STATUS CT_EnableRaid5(FSAAPI_CONTEXT* context, uint32_t container, uint32_t value)
{
    FsaApiEntryExit trace("CT_EnableRaid5");
    CtRequest request{CT_ENABLE_RAID5, container, value};
    return CtSend(context, request, 1).ctStatus == 287 ? FSA_STS_SUCCESS : 404;
}
