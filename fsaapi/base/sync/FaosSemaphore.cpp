#include "fsaapi/base/sync/FaosSemaphore.h"

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <new>

namespace {

std::atomic<uint32_t> semaphoreIds{0};

} // namespace

CSemaHandle* CSemaHandle::CreateSemaphore()
{
    CSemaHandle* semaphore = new (std::nothrow) CSemaHandle();
    if (semaphore == nullptr) {
        faux_TraceFailure(FAUX_DBG_SEMA, "CSemaHandle::CreateSemaphore", "new", ENOMEM);
        FsaThrow(FSA_STS_UX_SEMA_CREATE);
    }
    semaphore->Id = faux_NextWrappingId(semaphoreIds);
    if (sem_init(&semaphore->Semaphore, 0, 0) != 0) {
        const int error = errno;
        delete semaphore;
        faux_TraceFailure(FAUX_DBG_SEMA, "CSemaHandle::CreateSemaphore", "sem_init", error);
        FsaThrow(FSA_STS_UX_SEMA_CREATE);
    }
    FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 4, "-- CSemaHandle::CreateSemaphore: Id=%u\n", semaphore->Id);
    return semaphore;
}

int CSemaHandle::DestroySemaphore(CSemaHandle* semaphore)
{
    if (semaphore == nullptr)
        return 1;
    FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 4, "-- CSemaHandle::DestroySemaphore: Id=%u\n", semaphore->Id);
    const int result = sem_destroy(&semaphore->Semaphore);
    const int error = errno;
    delete semaphore;
    if (result != 0) {
        faux_TraceFailure(FAUX_DBG_SEMA, "CSemaHandle::DestroySemaphore", "sem_destroy", error);
        FsaThrow(FSA_STS_UX_SEMA_DESTROY);
    }
    return 1;
}

int CSemaHandle::SetSemaphore()
{
    FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 5, "-- CSemaHandle::SetSemaphore: Id=%u\n", Id);
    if (sem_post(&Semaphore) != 0) {
        faux_TraceFailure(FAUX_DBG_SEMA, "CSemaHandle::SetSemaphore", "sem_post", errno);
        FsaThrow(FSA_STS_UX_SEMA_POST);
    }
    return 1;
}

int CSemaHandle::WaitForSemaphore(uint32_t limitMilliseconds)
{
    FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 5, "-- CSemaHandle::WaitForSemaphore: Id=%u, limit=%u ms\n", Id,
                       limitMilliseconds);
    if (limitMilliseconds == 0)
        return 1;
    uint64_t elapsed = 0;
    while (sem_trywait(&Semaphore) != 0) {
        Platform::sleepMilliseconds(PollMilliseconds);
        elapsed += PollMilliseconds;
        if (elapsed >= limitMilliseconds) {
            FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 1, "-- CSemaHandle::WaitForSemaphore: Id=%u, no post in %u ms\n", Id,
                               limitMilliseconds);
            FsaThrow(FSA_STS_UX_SEMA_WAIT);
        }
    }
    return 1;
}

int CSemaHandle::count()
{
    int value = 0;
    sem_getvalue(&Semaphore, &value);
    return value;
}

int CSemaHandle::ResetSemaphore()
{
    FsaUxDbgFilePrintf(FAUX_DBG_SEMA, 3, "-- CSemaHandle::ResetSemaphore: Id=%u, count=%d\n", Id, count());
    return 1;
}

CSemaHandle* faos_CreateSemaphore() { return CSemaHandle::CreateSemaphore(); }
int faos_DestroySemaphore(CSemaHandle* semaphore) { return CSemaHandle::DestroySemaphore(semaphore); }
int faos_SetSemaphore(CSemaHandle* semaphore) { return semaphore->SetSemaphore(); }
int faos_ResetSemaphore(CSemaHandle* semaphore) { return semaphore->ResetSemaphore(); }

int faos_WaitForSemaphore(CSemaHandle* semaphore, int32_t milliseconds)
{
    const uint32_t limit = milliseconds == -1 ? 4294967295u : CSemaHandle::FiniteWaitMilliseconds;
    return semaphore->WaitForSemaphore(limit);
}

pthread_t faos_CreateThread(void* (*body)(void*), void* argument)
{
    pthread_t thread;
    const int result = Platform::current().startThread(thread, body, argument);
    if (result != 0) {
        faux_TraceFailure(FAUX_DBG_THREAD, "faos_CreateThread", "pthread_create", result);
        FsaThrow(FSA_STS_UX_THREAD_CREATE);
    }
    // Nobody joins these threads: they end by themselves and free what
    // they used.
    pthread_detach(thread);
    FsaUxDbgFilePrintf(FAUX_DBG_THREAD, 3, "-- faos_CreateThread: started\n");
    return thread;
}

void faos_SwitchThread() { Platform::sleepMilliseconds(50); }

int faos_GrantThreadOwnership(int value)
{
    (void)value;
    return 1;
}
