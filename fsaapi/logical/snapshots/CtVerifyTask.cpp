#include "fsaapi/logical/snapshots/CtVerifyTask.h"

#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/os/services/FaosServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t VERIFY_LOOKS = 5;
constexpr uint32_t VERIFY_LOOK_INTERVAL_MS = 200;
constexpr uint32_t FSA_TASK_TYPE_VERIFY = 19;

// The verify job among the adapter's current jobs.
bool lookOnce(FSAAPI_CONTEXT* context, FSA_TASK_INFO* found)
{
    FSA_TASK_DESCRIPTOR tasks[AIF_MAX_JOBS] = {};
    uint32_t count = 0;
    const FSA_STATUS listed = FsaGetTaskList(context->m_hAdapter, nullptr, nullptr, tasks, &count, sizeof tasks);
    if (listed != FSA_STS_SUCCESS && listed != 5)
        return false;
    count = std::min(count, AIF_MAX_JOBS);
    for (uint32_t i = 0; i < count; ++i) {
        FSA_TASK_INFO info{};
        if (FsaGetTaskDetails(context->m_hAdapter, tasks[i].TaskId, &info) != FSA_STS_SUCCESS)
            continue;
        if (info.Task.TaskType == FSA_TASK_TYPE_VERIFY && info.Status <= FSA_TASK_SUSPENDED) {
            *found = info;
            return true;
        }
    }
    return false;
}

} // namespace

bool CtFindVerifyTask(FSAAPI_CONTEXT* context, FSA_TASK_INFO* taskInfoOut)
{
    FsaApiEntryExit trace("CtFindVerifyTask");
    FSA_TASK_INFO local;
    FSA_TASK_INFO& out = taskInfoOut != nullptr ? *taskInfoOut : local;
    std::memset(&out.Task, 0, sizeof out.Task);
    if (!CT_VerifyTaskOn(context))
        return false;
    bool found = false;
    for (uint32_t look = 0; look < VERIFY_LOOKS; ++look) {
        if (look != 0)
            faos_Sleep(VERIFY_LOOK_INTERVAL_MS);
        FSA_TASK_INFO seen{};
        if (lookOnce(context, &seen)) {
            out = seen;
            found = true;
        }
    }
    return found;
}
