#include "fsaapi/context/CTaskCallbackManager.h"

#include "fsaapi/base/sync/AifMutexHold.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"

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
