// Holds an OS-layer mutex for one scope.
#pragma once

#include "fsaapi/base/sync/FaosMutex.h"

class AifMutexHold {
public:
    // Takes `mutex` (throws 486 after the OS layer's limit).
    explicit AifMutexHold(CMutexHandle* mutex) : mutex_(mutex) { faos_WaitForAndGetMutex(mutex_); }
    ~AifMutexHold()
    {
        if (mutex_ == nullptr)
            return;
        try {
            release();
        } catch (...) {
            // A mutex that cannot be unlocked is reported by the OS layer's trace.
        }
    }
    AifMutexHold(const AifMutexHold&) = delete;
    AifMutexHold& operator=(const AifMutexHold&) = delete;

    // Lets go early.
    void release()
    {
        CMutexHandle* mutex = mutex_;
        mutex_ = nullptr;
        faos_ReleaseMutex(mutex);
    }

private:
    CMutexHandle* mutex_;
};
