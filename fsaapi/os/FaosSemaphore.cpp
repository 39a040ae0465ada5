/*
 * Wraps unnamed POSIX semaphores in heap-allocated handles and offers them as free functions, next
 * to a thread starter and a short sleep. A handle starts at count zero, so a polling wait gets
 * through only after a post. Failures leave through FsaThrow, while success returns 1 or the new
 * object. The handle made by the create call is freed by the destroy call and must not be used
 * after it.
 */
#include "fsaapi/os/FaosSemaphore.h"

#include "fsaapi/core/FsaStatus.h"
#include "fsaapi/os/FaosMutex.h"
#include "platform/Kernel.h"

#include <new>

namespace {

std::atomic<uint32_t> semaphoreIds{0};

} // namespace

CSemaHandle* CSemaHandle::CreateSemaphore()
{
    CSemaHandle* semaphore = new (std::nothrow) CSemaHandle();
    if (semaphore == nullptr)
        FsaThrow(FSA_STS_UX_SEMA_CREATE);
    semaphore->Id = faux_NextWrappingId(semaphoreIds);
    if (sem_init(&semaphore->Semaphore, 0, 0) != 0) {
        // The handle is freed before the throw, since no caller ever receives it.
        delete semaphore;
        FsaThrow(FSA_STS_UX_SEMA_CREATE);
    }
    return semaphore;
}

int CSemaHandle::DestroySemaphore(CSemaHandle* semaphore)
{
    if (semaphore == nullptr)
        return 1;
    // The result is kept until the handle is freed, so a failing sem_destroy still releases the
    // memory before the throw.
    const int result = sem_destroy(&semaphore->Semaphore);
    delete semaphore;
    if (result != 0)
        FsaThrow(FSA_STS_UX_SEMA_DESTROY);
    return 1;
}

int CSemaHandle::SetSemaphore()
{
    if (sem_post(&Semaphore) != 0)
        FsaThrow(FSA_STS_UX_SEMA_POST);
    return 1;
}

int CSemaHandle::WaitForSemaphore(uint32_t limitMilliseconds)
{
    if (limitMilliseconds == 0)
        return 1;
    // 64 bits wide, so that the sum can reach the largest 32-bit limit instead of wrapping below
    // it.
    uint64_t elapsed = 0;
    while (sem_trywait(&Semaphore) != 0) {
        Platform::sleepMilliseconds(PollMilliseconds);
        elapsed += PollMilliseconds;
        if (elapsed >= limitMilliseconds)
            FsaThrow(FSA_STS_UX_SEMA_WAIT);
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
    (void)count();
    return 1;
}

CSemaHandle* faos_CreateSemaphore() { return CSemaHandle::CreateSemaphore(); }
int faos_DestroySemaphore(CSemaHandle* semaphore) { return CSemaHandle::DestroySemaphore(semaphore); }
int faos_SetSemaphore(CSemaHandle* semaphore) { return semaphore->SetSemaphore(); }
int faos_ResetSemaphore(CSemaHandle* semaphore) { return semaphore->ResetSemaphore(); }

int faos_WaitForSemaphore(CSemaHandle* semaphore, int32_t milliseconds)
{
    // -1 selects the largest limit, 4294967295 ms or about 49.7 days of polling, rather than a
    // truly endless wait.
    const uint32_t limit = milliseconds == -1 ? 4294967295u : CSemaHandle::FiniteWaitMilliseconds;
    return semaphore->WaitForSemaphore(limit);
}

pthread_t faos_CreateThread(void* (*body)(void*), void* argument)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        FsaThrow(FSA_STS_UX_THREAD_CREATE);
    // A detached thread frees its resources when it ends; the returned id must not be joined.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int result = pthread_create(&thread, &attributes, body, argument);
    pthread_attr_destroy(&attributes);
    if (result != 0)
        FsaThrow(FSA_STS_UX_THREAD_CREATE);
    return thread;
}

void faos_SwitchThread() { Platform::sleepMilliseconds(50); }

int faos_GrantThreadOwnership(int value)
{
    (void)value;
    return 1;
}
