#include "RaidLib/locks/UnixSemLocker.h"

#include "RaidLib/locks/OsUtil.h"

#include <cerrno>

UnixSemLocker::UnixSemLocker(long count) : initialCount(count)
{
    sem_init(&sem_, 0, count < 0 ? 0u : static_cast<unsigned>(count));
}

UnixSemLocker::~UnixSemLocker() { sem_destroy(&sem_); }

void UnixSemLocker::getLock()
{
    while (sem_wait(&sem_) != 0 && errno == EINTR) {
    }
}

void UnixSemLocker::releaseLock() { sem_post(&sem_); }

bool UnixSemLocker::getLockWithTimeout(long tries)
{
    for (long attempt = 0; attempt < tries; ++attempt) {
        if (sem_trywait(&sem_) == 0)
            return true;
        MilliSleep(1);
    }
    return false;
}
