// The library's thread lock: a recursive mutex, and a scope guard for it.
#pragma once

#include <pthread.h>

class osThreadLocker {
public:
    osThreadLocker();
    ~osThreadLocker();
    osThreadLocker(const osThreadLocker&) = delete;
    osThreadLocker& operator=(const osThreadLocker&) = delete;

    // Waits until the calling thread holds the lock; 0 on success.
    int Lock();
    // Releases one level; 0, or the system's error code when the calling
    // thread does not hold the lock.
    int UnLock();
    // Takes the lock without waiting (one more level when already held).
    bool TryLock();

private:
    pthread_mutex_t mutex_;
};

// Holds a lock (which may be null) for its own lifetime.
class osThreadLockerGrabber {
public:
    explicit osThreadLockerGrabber(osThreadLocker& locker) : locker_(&locker) { locker_->Lock(); }
    explicit osThreadLockerGrabber(osThreadLocker* locker) : locker_(locker)
    {
        if (locker_ != nullptr)
            locker_->Lock();
    }
    ~osThreadLockerGrabber()
    {
        if (locker_ != nullptr)
            locker_->UnLock();
    }
    osThreadLockerGrabber(const osThreadLockerGrabber&) = delete;
    osThreadLockerGrabber& operator=(const osThreadLockerGrabber&) = delete;

private:
    osThreadLocker* locker_;
};
