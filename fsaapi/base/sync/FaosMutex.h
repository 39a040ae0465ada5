// The OS layer's re-entrant mutex. Every lock of the firmware API is one of
// these: it is taken by try-lock polls every 50 ms and fails with
// FSA_STS_UX_MUTEX_GET_LOCK after two minutes instead of blocking for ever.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <string>
#include <thread>

class CMutexHandle {
public:
    // Allocates a free mutex named `name` (empty when null); throws 485.
    static CMutexHandle* createMutex(const char* name);
    // Destroys the mutex and frees the object: 1, or 0 for none; throws 488.
    static int destroyMutex(CMutexHandle* mutex);

    // Takes the mutex (re-entering for its holder); throws 486 after 120 s.
    int waitForAndGetMutex();
    // 1 when released or the count lowered; 0 when the caller is not the holder.
    int releaseMutex();
    // 1 while some thread holds the mutex, else 0; leaves it as it was.
    int locked();

    uint32_t Id = 0;
    std::string Name;
    pthread_mutex_t Mutex;
    std::atomic<uint32_t> Locked{0};
    std::atomic<uint32_t> LockCount{0};
    // The holder; a default id while the mutex is free.
    std::atomic<std::thread::id> Owner{};

    // The poll period and the limit of a wait, in milliseconds.
    static constexpr unsigned PollMilliseconds = 50;
    static constexpr unsigned WaitLimitMilliseconds = 120000;

private:
    CMutexHandle() = default;
};

CMutexHandle* faos_CreateMutex(const char* name);
int faos_DestroyMutex(CMutexHandle* mutex);
int faos_WaitForAndGetMutex(CMutexHandle* mutex);
int faos_ReleaseMutex(CMutexHandle* mutex);
int faux_locked(CMutexHandle* mutex);

// The next number of a process-wide trace counter that runs 0 to 9999 and
// then starts again at 0.
uint32_t faux_NextWrappingId(std::atomic<uint32_t>& counter);
