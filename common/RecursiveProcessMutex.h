// An in-process mutex that its owner may lock again any number of times; it
// is free once it has been unlocked as often as it was locked. Threads
// waiting for it are woken one at a time.
#pragma once

#include "common/NonCopyable.h"

#include <cstdint>
#include <pthread.h>

namespace Common {
namespace Synchronization {

class RecursiveProcessMutex : public NonCopyable {
public:
    RecursiveProcessMutex();
    ~RecursiveProcessMutex() override;

    void Lock();
    // Does nothing when the calling thread is not the owner.
    void Unlock();

private:
    pthread_mutex_t guard_; // guards the fields below
    pthread_cond_t released_;
    pthread_t owner_;
    int64_t count_ = 0;
    bool owned_ = false;
};

} // namespace Synchronization
} // namespace Common
