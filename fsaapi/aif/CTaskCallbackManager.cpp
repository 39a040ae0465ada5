#include "fsaapi/aif/CTaskCallbackManager.h"

#include "fsaapi/aif/AifMutexHold.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/os/sync/FaosMutex.h"
#include "fsaapi/os/sync/FaosSemaphore.h"

#include <cstring>
#include <new>

CTaskCallbackManager::CTaskCallbackManager()
{
    Semaphore = faos_CreateSemaphore();
    try {
        Mutex = faos_CreateMutex("taskCallbacks");
    } catch (FSA_STATUS) {
        faos_DestroySemaphore(Semaphore);
        throw;
    }
}

CTaskCallbackManager::~CTaskCallbackManager()
{
    try {
        RemoveCallback(0);
    } catch (FSA_STATUS) {
        delete[] Entries;
        Entries = nullptr;
    }
    try {
        faos_DestroyMutex(Mutex);
        faos_DestroySemaphore(Semaphore);
    } catch (FSA_STATUS) {
        // Only leaked.
    }
}

uint32_t CTaskCallbackManager::count()
{
    AifMutexHold hold(Mutex);
    return Count;
}

void CTaskCallbackManager::AddCallback(const ProgressCallbackInfo& info)
{
    AifMutexHold hold(Mutex);
    if (Count == Capacity) {
        ProgressCallbackInfo* grown = new (std::nothrow) ProgressCallbackInfo[Capacity + GrowthStep];
        if (grown == nullptr)
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        if (Count != 0)
            std::memcpy(grown, Entries, Count * sizeof *Entries);
        delete[] Entries;
        Entries = grown;
        Capacity += GrowthStep;
    }
    Entries[Count++] = info;
}

void CTaskCallbackManager::RemoveCallback(uint32_t taskId)
{
    AifMutexHold hold(Mutex);
    removeLocked(taskId);
}

void CTaskCallbackManager::removeLocked(uint32_t taskId)
{
    if (taskId == 0) {
        Count = 0;
    } else {
        // The last entry moves into each freed place.
        for (uint32_t i = 0; i < Count;) {
            if (Entries[i].TaskId == taskId)
                Entries[i] = Entries[--Count];
            else
                ++i;
        }
    }
    if (Count == 0) {
        delete[] Entries;
        Entries = nullptr;
        Capacity = 0;
    }
}

bool CTaskCallbackManager::DoCallback(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second,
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
    if (ended && task.Task.TaskId == WaitedTaskId)
        faos_SetSemaphore(Semaphore);

    AifMutexHold hold(Mutex);
    bool called = false;
    for (uint32_t i = 0; i < Count; ++i) {
        ProgressCallbackInfo& entry = Entries[i];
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
            removeLocked(task.Task.TaskId);
            break;
        }
    }
    return called;
}

void CTaskCallbackManager::WaitForTaskFinish(FSAAPI_CONTEXT* context, uint32_t taskId)
{
    FsaApiEntryExit trace("CTaskCallbackManager::WaitForTaskFinish");
    // A post left over from an earlier wait must not end this one.
    while (Semaphore->count() > 0)
        Semaphore->WaitForSemaphore(CSemaHandle::PollMilliseconds);
    WaitedTaskId = taskId;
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
            faos_WaitForSemaphore(Semaphore, CSemaHandle::FiniteWaitMilliseconds);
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
