#include "fsaapi/base/sync/FaosMutex.h"

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "platform/Kernel.h"

#include <cerrno>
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
    if (mutex == nullptr) {
        faux_TraceFailure(FAUX_DBG_MUTEX, "CMutexHandle::createMutex", "new", ENOMEM);
        FsaThrow(FSA_STS_UX_MUTEX_CREATE);
    }
    mutex->Id = faux_NextWrappingId(mutexIds);
    mutex->Name = name != nullptr ? name : "";
    const int result = pthread_mutex_init(&mutex->Mutex, nullptr);
    if (result != 0) {
        delete mutex;
        faux_TraceFailure(FAUX_DBG_MUTEX, "CMutexHandle::createMutex", "pthread_mutex_init", result);
        FsaThrow(FSA_STS_UX_MUTEX_CREATE);
    }
    FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 4, "-- CMutexHandle::createMutex: Id=%u, Name='%s'\n", mutex->Id,
                       mutex->Name.c_str());
    return mutex;
}

int CMutexHandle::destroyMutex(CMutexHandle* mutex)
{
    if (mutex == nullptr)
        return 0;
    FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 4, "-- CMutexHandle::destroyMutex: Id=%u, Name='%s'\n", mutex->Id,
                       mutex->Name.c_str());
    const int result = pthread_mutex_destroy(&mutex->Mutex);
    delete mutex;
    if (result != 0) {
        faux_TraceFailure(FAUX_DBG_MUTEX, "CMutexHandle::destroyMutex", "pthread_mutex_destroy", result);
        FsaThrow(FSA_STS_UX_MUTEX_DESTROY);
    }
    return 1;
}

int CMutexHandle::waitForAndGetMutex()
{
    const std::thread::id self = std::this_thread::get_id();
    if (Owner.load() == self) {
        const uint32_t count = ++LockCount;
        if (FsaUxDbgFileWants(FAUX_DBG_MUTEX, 5))
            FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5,
                               "-- CMutexHandle::waitForAndGetMutex: Id=%u, Name='%s', again, LockCount=%u\n", Id,
                               Name.c_str(), count);
        return 1;
    }
    const bool wasLocked = Locked.load() != 0;
    unsigned elapsed = 0;
    while (pthread_mutex_trylock(&Mutex) != 0) {
        if (elapsed >= WaitLimitMilliseconds) {
            FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 1,
                               "-- CMutexHandle::waitForAndGetMutex: Id=%u, Name='%s', not taken in %u ms\n", Id,
                               Name.c_str(), elapsed);
            FsaThrow(FSA_STS_UX_MUTEX_GET_LOCK);
        }
        Platform::sleepMilliseconds(PollMilliseconds);
        elapsed += PollMilliseconds;
    }
    Locked = 1;
    LockCount = 1;
    Owner = self;
    if (FsaUxDbgFileWants(FAUX_DBG_MUTEX, 5))
        FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5,
                           "-- CMutexHandle::waitForAndGetMutex: Id=%u, Name='%s', taken (%s), %u ms\n", Id,
                           Name.c_str(), wasLocked ? "was locked" : "was free", elapsed);
    return 1;
}

int CMutexHandle::releaseMutex()
{
    if (Owner.load() != std::this_thread::get_id()) {
        FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5, "-- CMutexHandle::releaseMutex: Id=%u, Name='%s', %s\n", Id, Name.c_str(),
                           Locked.load() != 0 ? "held by another thread" : "held by nobody");
        return 0;
    }
    if (LockCount.load() > 1) {
        const uint32_t count = --LockCount;
        if (FsaUxDbgFileWants(FAUX_DBG_MUTEX, 5))
            FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5, "-- CMutexHandle::releaseMutex: Id=%u, Name='%s', LockCount=%u\n",
                               Id, Name.c_str(), count);
        return 1;
    }
    // Once unlocked the object may be taken and destroyed by another
    // thread: only the copied number is traced after that.
    const uint32_t id = Id;
    Owner = std::thread::id();
    LockCount = 0;
    Locked = 0;
    const int result = pthread_mutex_unlock(&Mutex);
    if (result != 0) {
        faux_TraceFailure(FAUX_DBG_MUTEX, "CMutexHandle::releaseMutex", "pthread_mutex_unlock", result);
        FsaThrow(FSA_STS_UX_MUTEX_RELEASE);
    }
    if (FsaUxDbgFileWants(FAUX_DBG_MUTEX, 5))
        FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5, "-- CMutexHandle::releaseMutex: Id=%u, released\n", id);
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
