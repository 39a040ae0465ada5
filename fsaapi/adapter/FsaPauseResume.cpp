#include "fsaapi/adapter/FsaPauseResume.h"

#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "platform/Kernel.h"

#include <algorithm>

namespace {

// Sends a pause with the paused flag set, which a refused pause clears
// again: the adapter runs, so later calls must not be turned away.
void pauseMarked(FSAAPI_CONTEXT* context, uint32_t seconds, uint32_t resumeOnly, uint32_t option)
{
    context->m_paused = 1;
    try {
        CT_PauseIo(context, seconds, resumeOnly, option);
    } catch (...) {
        context->m_paused = 0;
        throw;
    }
}

// Releases the adapter and waits, polling, until it reports that it runs
// or the wait is over: 1, or 129 when it is still paused then.
FSA_STATUS resume(FSAAPI_CONTEXT* context, bool paused, uint32_t option)
{
    if (!paused)
        pauseMarked(context, FSA_PAUSE_BEFORE_RESUME_SECONDS, 1, option);
    CT_ReleaseIo(context);
    for (unsigned waited = 0; context->m_paused != 0 && waited < FSA_RESUME_WAIT_MILLISECONDS;
         waited += FSA_RESUME_POLL_MILLISECONDS) {
        Platform::sleepMilliseconds(FSA_RESUME_POLL_MILLISECONDS);
        context->m_paused = FsaIsAdapterPaused(context) != 0 ? 1 : 0;
    }
    return context->m_paused != 0 ? FSA_STS_CONTROLLER_PAUSED : FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS internalPauseResumeIo(FSA_HANDLE handle, int32_t seconds, uint32_t option)
{
    return FsaApiCall("internalPauseResumeIo", handle, FsaCallNeeds{FsaCallKind::Read, false},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          const bool paused = FsaIsAdapterPaused(context) != 0;
                          if (seconds == 0)
                              return resume(context, paused, option);
                          if (paused)
                              return FSA_STS_CONTROLLER_PAUSED;
                          pauseMarked(context, seconds < 0 ? FSA_PAUSE_FOREVER : static_cast<uint32_t>(seconds), 0,
                                      option);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaPauseResumeIo(FSA_HANDLE handle, int32_t seconds)
{
    return FsaApiCall("FsaPauseResumeIo", handle, FsaCallNeeds{FsaCallKind::Write, false},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          // A copy: a member's call must not see the list change under it.
                          const uint32_t count =
                              std::min(context->m_handleTableCount, FSAAPI_CONTEXT::HandleTableCapacity);
                          FSA_HANDLE members[FSAAPI_CONTEXT::HandleTableCapacity];
                          for (uint32_t i = 0; i < count; ++i)
                              members[i] = context->m_handleTable[i].handle;
                          for (uint32_t i = 0; i < count; ++i) {
                              const FSA_STATUS status = internalPauseResumeIo(members[i], seconds, 0);
                              if (status != FSA_STS_SUCCESS)
                                  return status;
                          }
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaPauseResumeIoStatus(FSA_HANDLE handle, FSA_STATUS* status)
{
    FsaApiEntryExit trace("FsaPauseResumeIoStatus");
    const FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    if (status == nullptr)
        return FSA_STS_BAD_PARAMETER;
    *status = context->m_paused != 0 ? FSA_STS_CONTROLLER_PAUSED : FSA_STS_IO_RUNNING;
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaPauseResumeIoStatusEx(FSA_HANDLE handle, uint32_t index, FSA_STATUS* status)
{
    return FsaApiCall("FsaPauseResumeIoStatusEx", handle, FsaCallNeeds{FsaCallKind::Write, true},
                      [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
                          FSA_HANDLE member = nullptr;
                          const FSA_STATUS found = FsaGetHandleFromIndex(handle, index, &member);
                          if (found != FSA_STS_SUCCESS)
                              return found;
                          return FsaPauseResumeIoStatus(member, status);
                      });
}
