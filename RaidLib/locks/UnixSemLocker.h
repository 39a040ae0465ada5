// A counting lock for the threads of one process (an unnamed POSIX
// semaphore).
#pragma once

#include "RaidLib/locks/Locker.h"

#include <semaphore.h>

class UnixSemLocker : public SemLocker {
public:
    explicit UnixSemLocker(long count);
    ~UnixSemLocker() override;
    UnixSemLocker(const UnixSemLocker&) = delete;
    UnixSemLocker& operator=(const UnixSemLocker&) = delete;

    void getLock() override;
    void releaseLock() override;
    // False at once for `tries` of 0 or less.
    bool getLockWithTimeout(long tries) override;

    long long initialCount;

private:
    sem_t sem_;
};
