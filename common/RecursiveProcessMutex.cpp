/*
 * Builds a recursive lock from a pthread mutex and a condition variable. guard_ protects the
 * fields only during a call; between Lock and Unlock, owned_ is what keeps other threads out.
 */
#include "common/RecursiveProcessMutex.h"

namespace Common {
namespace Synchronization {

RecursiveProcessMutex::RecursiveProcessMutex() : owner_()
{
    pthread_mutex_init(&guard_, nullptr);
    pthread_cond_init(&released_, nullptr);
}

RecursiveProcessMutex::~RecursiveProcessMutex()
{
    pthread_cond_destroy(&released_);
    pthread_mutex_destroy(&guard_);
}

void RecursiveProcessMutex::Lock()
{
    const pthread_t self = pthread_self();
    pthread_mutex_lock(&guard_);
    // owned_ is tested first because owner_ keeps its old value after release.
    if (owned_ && pthread_equal(owner_, self)) {
        ++count_;
        pthread_mutex_unlock(&guard_);
        return;
    }
    // Waiting releases guard_, so the owner can get into Unlock. The loop tests again because a
    // wakeup may be spurious or another thread may have taken the lock first.
    while (owned_)
        pthread_cond_wait(&released_, &guard_);
    owned_ = true;
    owner_ = self;
    count_ = 1;
    pthread_mutex_unlock(&guard_);
}

void RecursiveProcessMutex::Unlock()
{
    pthread_mutex_lock(&guard_);
    if (owned_ && pthread_equal(owner_, pthread_self())) {
        if (--count_ == 0) {
            owned_ = false;
            pthread_cond_signal(&released_);
        }
    }
    pthread_mutex_unlock(&guard_);
}

} // namespace Synchronization
} // namespace Common
