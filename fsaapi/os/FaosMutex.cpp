#include "fsaapi/os/FaosMutex.h"

#include "fsaapi/core/FsaStatus.h"
#include "platform/Kernel.h"

#include <new>

namespace {

std::atomic<uint32_t> mutexIds{0};

} // namespace

uint32_t faux_NextWrappingId(std::atomic<uint32_t>& counter)
{
    uint32_t current = counter.load();
    uint32_t next;
    do {
        next = current >= 9999 ? 0 : current + 1;
    } while (!counter.compare_exchange_weak(current, next));
    return current;
}

CMutexHandle* CMutexHandle::createMutex(const char* name)
{
    CMutexHandle* mutex = new (std::nothrow) CMutexHandle();
    if (mutex == nullptr)
        FsaThrow(FSA_STS_UX_MUTEX_CREATE);
    mutex->Id = faux_NextWrappingId(mutexIds);
    mutex->Name = name != nullptr ? name : "";
    if (pthread_mutex_init(&mutex->Mutex, nullptr) != 0) {
        delete mutex;
        FsaThrow(FSA_STS_UX_MUTEX_CREATE);
    }
    return mutex;
}

int CMutexHandle::destroyMutex(CMutexHandle* mutex)
{
    if (mutex == nullptr)
        return 0;
    const int result = pthread_mutex_destroy(&mutex->Mutex);
    delete mutex;
    if (result != 0)
        FsaThrow(FSA_STS_UX_MUTEX_DESTROY);
    return 1;
}

int CMutexHandle::waitForAndGetMutex()
{
    const std::thread::id self = std::this_thread::get_id();
    if (Owner.load() == self) {
        ++LockCount;
        return 1;
    }
    unsigned elapsed = 0;
    while (pthread_mutex_trylock(&Mutex) != 0) {
        if (elapsed >= WaitLimitMilliseconds)
            FsaThrow(FSA_STS_UX_MUTEX_GET_LOCK);
        Platform::sleepMilliseconds(PollMilliseconds);
        elapsed += PollMilliseconds;
    }
    Locked = 1;
    LockCount = 1;
    Owner = self;
    return 1;
}

int CMutexHandle::releaseMutex()
{
    if (Owner.load() != std::this_thread::get_id())
        return 0;
    if (LockCount.load() > 1) {
        --LockCount;
        return 1;
    }
    Owner = std::thread::id();
    LockCount = 0;
    Locked = 0;
    if (pthread_mutex_unlock(&Mutex) != 0)
        FsaThrow(FSA_STS_UX_MUTEX_RELEASE);
    return 1;
}

int CMutexHandle::locked()
{
    if (pthread_mutex_trylock(&Mutex) != 0)
        return 1;
    pthread_mutex_unlock(&Mutex);
    return 0;
}

CMutexHandle* faos_CreateMutex(const char* name) { return CMutexHandle::createMutex(name); }
int faos_DestroyMutex(CMutexHandle* mutex) { return CMutexHandle::destroyMutex(mutex); }
int faos_WaitForAndGetMutex(CMutexHandle* mutex) { return mutex->waitForAndGetMutex(); }
int faos_ReleaseMutex(CMutexHandle* mutex) { return mutex->releaseMutex(); }
int faux_locked(CMutexHandle* mutex) { return mutex == nullptr ? 0 : mutex->locked(); }
