#include "fsaapi/logical/snapshots/FsaVerifyContainer.h"

#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "fsaapi/logical/snapshots/CtVerifyTask.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/os/services/FaosServices.h"

#include <cstring>

namespace {

constexpr uint32_t VERIFY_WAIT_INTERVAL_MS = 100;
constexpr uint32_t VERIFY_APPEAR_LOOKS = 5;
constexpr uint32_t VERIFY_STOP_CHECKS = 500;

// Verify status codes of their own.
constexpr FSA_STATUS FSA_STS_VERIFY_RUNNING = static_cast<FSA_STATUS>(505);
constexpr FSA_STATUS FSA_STS_VERIFY_NOT_RUNNING = static_cast<FSA_STATUS>(506);

FSA_STATUS setPriority(FSAAPI_CONTEXT* context, const FSA_VERIFY_PARAMS* params)
{
    if (params == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (params->priority != 0)
        CT_VerifySetPriority(context, params->priority);
    else
        CT_VerifySetPriorityDays(context, params->periodDays);
    return FSA_STS_SUCCESS;
}

FSA_STATUS startVerify(FSAAPI_CONTEXT* context, const FSA_VERIFY_PARAMS* params)
{
    FSA_TASK_INFO task{};
    if (CtFindVerifyTask(context, &task)) {
        if (task.Status == FSA_TASK_RUNNING)
            return FSA_STS_VERIFY_RUNNING;
        return FsaTask(context->m_hAdapter, task.Task.TaskId, FSA_TASK_ACTION_RESUME);
    }
    CT_StartContainerVerify(context, 1);
    for (uint32_t look = 0; look < VERIFY_APPEAR_LOOKS; ++look) {
        if (look != 0)
            faos_Sleep(VERIFY_WAIT_INTERVAL_MS);
        if (CtFindVerifyTask(context, &task))
            break;
    }
    return setPriority(context, params);
}

FSA_STATUS stopVerify(FSAAPI_CONTEXT* context)
{
    FSA_TASK_INFO task{};
    if (!CtFindVerifyTask(context, &task))
        return FSA_STS_VERIFY_NOT_RUNNING;
    CT_StartContainerVerify(context, 0);
    for (uint32_t check = 0; check < VERIFY_STOP_CHECKS && CtFindVerifyTask(context, &task); ++check)
        faos_Sleep(VERIFY_WAIT_INTERVAL_MS);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaVerifyContainer2(FSA_HANDLE handle, int action, const FSA_VERIFY_PARAMS* params)
{
    return FsaApiCall("FsaVerifyContainer2", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        switch (action) {
        case FSA_VERIFY_START:
            return startVerify(context, params);
        case FSA_VERIFY_STOP:
            return stopVerify(context);
        case FSA_VERIFY_SET_PRIORITY:
            return setPriority(context, params);
        default:
            return FSA_STS_BAD_PARAMETER;
        }
    });
}

FSA_STATUS FsaVerifyContainer(FSA_HANDLE handle, int on)
{
    return FsaApiCall("FsaVerifyContainer", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        FSA_VERIFY_PARAMS params{};
        params.priority = 1;
        return FsaVerifyContainer2(handle, on != 0 ? FSA_VERIFY_START : FSA_VERIFY_STOP, &params);
    });
}

FSA_STATUS FsaVerifyContainerGetInfo(FSA_HANDLE handle, FSA_VERIFY_INFO* infoOut)
{
    return FsaApiCall("FsaVerifyContainerGetInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (infoOut == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *infoOut = FSA_VERIFY_INFO{};
        if (CT_VerifyTaskOn(context)) {
            FSA_VERIFY_INFO state{};
            state.on = 1;
            FSA_TASK_INFO task{};
            if (CtFindVerifyTask(context, &task)) {
                state.report1 = task.Word40;
                state.report2 = task.Word44;
            }
            *infoOut = state;
        }
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaVerifyContainerGetInfo2(FSA_HANDLE handle, FSA_VERIFY_INFO* infoOut, FSA_VERIFY_PARAMS* paramsOut)
{
    return FsaApiCall("FsaVerifyContainerGetInfo2", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (infoOut == nullptr || paramsOut == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FSA_VERIFY_PARAMS params{};
        CT_VerifyGetPriorityDays(context, &params.periodDays);
        *paramsOut = params;
        return FsaVerifyContainerGetInfo(handle, infoOut);
    });
}
