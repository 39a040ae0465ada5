// The OS layer's counting semaphore, and the detached-thread starter.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <semaphore.h>

class CSemaHandle {
public:
    // A new process-private semaphore at count 0; throws 489.
    static CSemaHandle* CreateSemaphore();
    // Destroys the semaphore and frees the object: 1; throws 492.
    static int DestroySemaphore(CSemaHandle* semaphore);

    // Posts once: 1; throws 491.
    int SetSemaphore();
    // Takes one post, polling every 50 ms; throws 490 once `limitMilliseconds`
    // have passed. A limit of 0 returns 1 at once without taking a post.
    int WaitForSemaphore(uint32_t limitMilliseconds);
    // Reads the current count (for traces); the count is not changed.
    int ResetSemaphore();
    // The current count.
    int count();

    uint32_t Id = 0;
    sem_t Semaphore;

    static constexpr unsigned PollMilliseconds = 50;
    // The limit of every finite wait through faos_WaitForSemaphore.
    static constexpr uint32_t FiniteWaitMilliseconds = 5000;

private:
    CSemaHandle() = default;
};

CSemaHandle* faos_CreateSemaphore();
int faos_DestroySemaphore(CSemaHandle* semaphore);
int faos_SetSemaphore(CSemaHandle* semaphore);
// -1 waits without a practical bound; any other value waits at most 5 s.
int faos_WaitForSemaphore(CSemaHandle* semaphore, int32_t milliseconds);
int faos_ResetSemaphore(CSemaHandle* semaphore);

// Starts `body(argument)` on a detached thread; throws 493.
pthread_t faos_CreateThread(void* (*body)(void*), void* argument);
// Sleeps 50 ms.
void faos_SwitchThread();
// Nothing else to do on this platform: 1.
int faos_GrantThreadOwnership(int value);
