#include "fsaapi/aif/AifDispatch.h"

#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/aif/AifJobProgress.h"
#include "fsaapi/events/AifEventParsing.h"

#include <algorithm>

namespace {

constexpr size_t CONTAINER_EVENT_KIND_OFFSET = 12;

// Container events after which the cached logical drives no longer hold.
bool containerEventChangesCache(uint32_t kind)
{
    static constexpr uint32_t kinds[] = {0, 4, 9, 10, 11, 12, 19, 29};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

bool changesCache(uint32_t eventCode, const void* details)
{
    switch (eventCode) {
    case FSA_EM_CONFIG_CHANGE:
    case FSA_EM_CONTAINER_CHANGE:
    case FSA_EM_CONTAINER_ADD:
    case FSA_EM_CONTAINER_DELETE:
        return true;
    case FSA_EM_CONTAINER_EVENT:
        return details != nullptr &&
               containerEventChangesCache(
                   FsaByteReader(details, FSA_EVENT_DETAILS::Size).u32(CONTAINER_EVENT_KIND_OFFSET));
    default:
        return false;
    }
}

} // namespace

bool AIF_SizeFits(const _FIB* fib)
{
    return FsaByteReader(fib->bytes, FSA_FIB_SIZE).u16(FIB_SIZE) <= FSA_FIB_SIZE;
}

uint32_t AIF_ProgressReportCount(const _FIB* fib)
{
    const uint32_t size = FsaByteReader(fib->bytes, FSA_FIB_SIZE).u16(FIB_SIZE);
    // An AIF that claims more than the FIB holds is broken: none of it counts.
    if (size < AIF_RECORD_OFFSET || size > FSA_FIB_SIZE)
        return 0;
    return (size - AIF_RECORD_OFFSET) / AIF_JOB_PROGRESS_REPORT_SIZE;
}

void AIF_ParseAndProcessFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const _FIB* fib)
{
    FsaApiEntryExit trace("AIF_ParseAndProcessFib");
    if (!AIF_SizeFits(fib))
        return; // dropped: its Size claims more than the FIB holds
    const FsaByteReader in(fib->bytes, FSA_FIB_SIZE);
    switch (in.u32(AIF_COMMAND_OFFSET)) {
    case AIF_CMD_EVENT_NOTIFY:
        AIF_ProcessEventNotify(context, second, fib->bytes + AIF_RECORD_OFFSET, FSA_FIB_SIZE - AIF_RECORD_OFFSET);
        break;
    case AIF_CMD_JOB_PROGRESS: {
        const uint32_t count = AIF_ProgressReportCount(fib);
        for (uint32_t i = 0; i < count; ++i) {
            const AifJobProgressReport report =
                AifReadJobProgressReport(in, AIF_RECORD_OFFSET + i * AIF_JOB_PROGRESS_REPORT_SIZE);
            uint32_t code = 0;
            FSA_EVENT_DETAILS details = {};
            ParseAifJobProgress(context, &report, &code, &details);
            AIF_FilterAndProcessEvent(context, second, code, details.bytes);
            if (context->m_taskCallbacks != nullptr)
                DoTaskCallbacks(*context->m_taskCallbacks, context, second, &report, nullptr);
        }
        break;
    }
    case AIF_CMD_BROADCAST: {
        FSA_EVENT_DETAILS details = {};
        in.copy(AIF_BROADCAST_DETAILS_OFFSET, details.bytes, sizeof details.bytes);
        AIF_FilterAndProcessEvent(context, second, in.u32(AIF_RECORD_OFFSET), details.bytes);
        break;
    }
    default:
        break;
    }
}

void AIF_ProcessEventNotify(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const void* notify, size_t size)
{
    FsaApiEntryExit trace("AIF_ProcessEventNotify");
    uint32_t code = 0;
    FSA_EVENT_DETAILS details = {};
    tag_FSA_EVENT_GROUP_INFO group = {};
    bool accepted = false;
    try {
        accepted = ParseAifEventNotifyFib(context, second, notify, size, &code, &details, &group);
    } catch (FSA_STATUS status) {
        trace.logToFileV("event record dropped: status %d", status);
        return;
    }
    if (accepted)
        AIF_FilterAndProcessEvent(context, second, code, details.bytes);
}

void AIF_FilterAndProcessEvent(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, uint32_t eventCode, void* details)
{
    (void)second;
    FsaApiEntryExit trace("AIF_FilterAndProcessEvent");
    if (changesCache(eventCode, details))
        CT_InvalidateCache(context);
    const FSA_EVENT_CALLBACK callback = context->m_eventCallback.load();
    if ((eventCode & context->m_eventMask) == 0 || callback == nullptr)
        return;
    if (callback(context->m_hAdapter, eventCode, details, context->m_eventCallbackArg.load()) == 0)
        context->m_eventMask &= ~eventCode;
}
