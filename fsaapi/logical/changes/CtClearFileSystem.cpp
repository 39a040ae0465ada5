// Clearing the start, or the whole, of a logical drive through the
// zero-space request, and dropping a drive's candidate-spare mark.
#include "fsaapi/logical/changes/CtClearFileSystem.h"

#include "fsaapi/aif/AifSend.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstring>

namespace {

constexpr uint32_t CT_ZERO_CONTAINER_SPACE = 59;
constexpr uint32_t CLEAR_START_BLOCKS = 64;
constexpr uint32_t CLEAR_WHOLE_DRIVE = 0xFFFFFFFFu;
// The local event that tells the host a drive's contents changed.
constexpr uint32_t EVENT_CONTAINER_CLEARED = 128;

void sendClearedEvent(FSAAPI_CONTEXT* context, uint32_t container)
{
    FSA_EVENT_DETAILS details = {};
    tag_FSA_CONTAINER address = {};
    PopulateContainerContents(&address, context, container);
    std::memcpy(details.bytes, &address, sizeof address);
    AIF_SendEventToAllClients(context, EVENT_CONTAINER_CLEARED, details.bytes);
}

} // namespace

void CT_ClearFileSystem(FSAAPI_CONTEXT* context, uint32_t container, int notify)
{
    FsaApiEntryExit trace("CT_ClearFileSystem");
    CtRequest request{CT_ZERO_CONTAINER_SPACE, container, CLEAR_START_BLOCKS};
    CtSendExpecting(context, request, 153, {{154, 41}}, 45);
    if (notify != 0)
        sendClearedEvent(context, container);
}

void CT_Zero(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_Zero");
    CtRequest request{CT_ZERO_CONTAINER_SPACE, container, CLEAR_WHOLE_DRIVE};
    CtSendExpecting(context, request, 159, {{161, 609}}, 106);
    sendClearedEvent(context, container);
}

void CT_ClrCandidateSpare(FSAAPI_CONTEXT* context, uint32_t device)
{
    FsaApiEntryExit trace("CT_ClrCandidateSpare");
    CtWriteCandidateSpareMark(context, device, 0);
}
