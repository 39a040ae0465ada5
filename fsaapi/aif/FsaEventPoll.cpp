#include "fsaapi/aif/FsaEventPoll.h"

#include "fsaapi/aif/AifChannel.h"
#include "fsaapi/aif/AifDispatch.h"
#include "fsaapi/aif/AifStatuses.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/aif/AifJobProgress.h"
#include "fsaapi/events/AifEventParsing.h"

#include <cstring>

namespace {

FAUX_AIF_CHANNEL* pollChannel(FSAAPI_CONTEXT* context)
{
    FAUX_AIF_CHANNEL* channel = context->m_pollChannel;
    if (channel == nullptr) {
        channel = faos_OpenAIFReceiveChannel(context);
        context->m_pollChannel = channel;
    }
    return channel;
}

// The driver dropped the channel: a fresh one for the next poll.
void reopenPollChannel(FSAAPI_CONTEXT* context)
{
    FAUX_AIF_CHANNEL* dropped = context->m_pollChannel.exchange(nullptr);
    try {
        faos_CloseAIFReceiveChannel(context, dropped);
    } catch (FSA_STATUS) {
        // The driver has already forgotten it; the entry is free again.
    }
    try {
        pollChannel(context);
    } catch (FSA_STATUS) {
        // The next poll tries again.
    }
}

// The event an AIF carries; false for an AIF that carries none.
bool decode(FSAAPI_CONTEXT* context, const _FIB& fib, tag_FSA_EVENT* event)
{
    if (!AIF_SizeFits(&fib))
        return false;
    const FsaByteReader in(fib.bytes, FSA_FIB_SIZE);
    switch (in.u32(AIF_COMMAND_OFFSET)) {
    case AIF_CMD_EVENT_NOTIFY:
        ParseAifEventNotifyFib(context, nullptr, fib.bytes + AIF_RECORD_OFFSET, FSA_FIB_SIZE - AIF_RECORD_OFFSET,
                               &event->eventCode, &event->details, &event->group);
        return true;
    case AIF_CMD_JOB_PROGRESS: {
        // Only the first report: later ones of the same AIF are not returned.
        if (AIF_ProgressReportCount(&fib) == 0)
            return false;
        const AifJobProgressReport report = AifReadJobProgressReport(in, AIF_RECORD_OFFSET);
        ParseAifJobProgress(context, &report, &event->eventCode, &event->details);
        return true;
    }
    case AIF_CMD_BROADCAST:
        event->eventCode = in.u32(AIF_RECORD_OFFSET);
        in.copy(AIF_BROADCAST_DETAILS_OFFSET, event->details.bytes, sizeof event->details.bytes);
        return true;
    default:
        return false;
    }
}

} // namespace

FSA_STATUS FsaRegisterGeneralCallback(FSA_HANDLE handle, uint32_t mask, FSA_EVENT_CALLBACK callback, void* argument)
{
    return FsaApiCall("FsaRegisterGeneralCallback", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) {
        // The event thread reads these without the API mutex: the mask is
        // cleared while the callback and its value change.
        context->m_eventMask = 0;
        context->m_eventCallback = callback;
        context->m_eventCallbackArg = argument;
        context->m_eventMask = mask;
        if ((mask & FSA_EM_ACKNOWLEDGE) != 0 && callback != nullptr &&
            callback(context->m_hAdapter, FSA_EM_ACKNOWLEDGE, nullptr, argument) == 0)
            context->m_eventMask &= ~static_cast<uint32_t>(FSA_EM_ACKNOWLEDGE);
        CT_UpdateEvents(context);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaPollForEvent(FSA_HANDLE handle, uint32_t size, tag_FSA_EVENT* event)
{
    FsaCallNeeds needs;
    needs.pauseCheck = false;
    return FsaApiCall("FsaPollForEvent", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (event == nullptr && size >= sizeof(tag_FSA_EVENT))
            return FSA_STS_BAD_PARAMETER;
        FAUX_AIF_CHANNEL* channel = pollChannel(context);
        _FIB fib = {};
        const int got = faos_GetAIF(context, channel, 0, &fib);
        if (got == AIF_GET_CLOSED) {
            reopenPollChannel(context);
            return FSA_STS_EVENT_CHANNEL_CLOSED;
        }
        if (got != AIF_GET_RECEIVED)
            return FSA_STS_NO_PENDING_EVENTS;
        tag_FSA_EVENT decoded = {};
        if (!decode(context, fib, &decoded))
            return FSA_STS_NO_PENDING_EVENTS;
        if (size < sizeof decoded)
            return FSA_STS_BUFFER_TOO_SMALL;
        std::memcpy(event, &decoded, sizeof decoded);
        return FSA_STS_SUCCESS;
    });
}
