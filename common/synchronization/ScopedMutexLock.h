// Holds a ProcessMutex or a RecursiveProcessMutex for the life of a scope:
// locked on construction, unlocked on every way out.
#pragma once

#include "common/synchronization/NonCopyable.h"

namespace Common {
namespace Synchronization {

template <class M>
class ScopedMutexLock : public NonCopyable {
public:
    explicit ScopedMutexLock(M& mutex) : mutex_(&mutex) { mutex_->Lock(); }
    ~ScopedMutexLock() override { mutex_->Unlock(); }

private:
    M* mutex_;
};

} // namespace Synchronization
} // namespace Common
