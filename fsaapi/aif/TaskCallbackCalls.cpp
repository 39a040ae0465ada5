#include "fsaapi/aif/TaskCallbackCalls.h"

#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/base/sync/AifMutexHold.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

bool DoTaskCallbacks(CTaskCallbackManager& callbacks, FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second,
                     const AifJobProgressReport* report, const FSA_TASK_INFO* info)
{
    FsaApiEntryExit trace("CTaskCallbackManager::DoCallback");
    FSA_TASK_INFO task;
    if (report != nullptr)
        CB_JobPRToTaskInfo(context, second, report, &task);
    else if (info != nullptr)
        task = *info;
    else
        return false;
    const bool ended = task.Status >= FSA_TASK_ENDED;
    if (ended && task.Task.TaskId == callbacks.WaitedTaskId)
        faos_SetSemaphore(callbacks.Semaphore);

    AifMutexHold hold(callbacks.Mutex);
    bool called = false;
    for (uint32_t i = 0; i < callbacks.Count; ++i) {
        ProgressCallbackInfo& entry = callbacks.Entries[i];
        if (entry.TaskId != 0 && entry.TaskId != task.Task.TaskId)
            continue;
        const uint32_t reason = ended && entry.TaskId != 0 ? FSA_TASK_CALLBACK_ENDED : FSA_TASK_CALLBACK_PROGRESS;
        if (entry.TaskId != 0 && reason == FSA_TASK_CALLBACK_PROGRESS &&
            static_cast<uint64_t>(entry.LastProgress) + entry.Step > task.Progress)
            continue;
        FSA_TASK_INFO copy = task; // a callback may write into what it is given
        entry.Callback(reason, &copy, entry.UserValue);
        entry.LastProgress = task.Progress;
        called = true;
        if (reason == FSA_TASK_CALLBACK_ENDED) {
            callbacks.removeLocked(task.Task.TaskId);
            break;
        }
    }
    return called;
}

void WaitForTaskFinish(CTaskCallbackManager& callbacks, FSAAPI_CONTEXT* context, uint32_t taskId)
{
    FsaApiEntryExit trace("CTaskCallbackManager::WaitForTaskFinish");
    // A post left over from an earlier wait must not end this one.
    while (callbacks.Semaphore->count() > 0)
        callbacks.Semaphore->WaitForSemaphore(CSemaHandle::PollMilliseconds);
    callbacks.WaitedTaskId = taskId;
    FSA_TASK_INFO task;
    const FSA_STATUS status = FsaGetTaskDetails(context->m_hAdapter, taskId, &task);
    if (status != FSA_STS_SUCCESS)
        FsaThrow(status);
    if (task.Status >= FSA_TASK_ENDED)
        return;
    // Other calls may use the adapter while this one waits; the event
    // thread delivers the report that ends the wait without the API mutex.
    // Only a mutex this call holds is given up and taken back.
    context->m_busy = 0;
    const bool released = context->m_apiMutex != nullptr && faos_ReleaseMutex(context->m_apiMutex) == 1;
    // The wait goes in bounded steps: a job whose ending report never comes
    // (no event thread, a lost event) or that is gone ends it too.
    for (;;) {
        try {
            faos_WaitForSemaphore(callbacks.Semaphore, CSemaHandle::FiniteWaitMilliseconds);
            break;
        } catch (FSA_STATUS) {
        }
        FSA_TASK_INFO now;
        if (FsaGetTaskDetails(context->m_hAdapter, taskId, &now) != FSA_STS_SUCCESS || now.Status >= FSA_TASK_ENDED)
            break;
    }
    if (released)
        faos_WaitForAndGetMutex(context->m_apiMutex);
    context->m_busy = 1;
}
