// An in-process mutex that its owner may lock again any number of times; it
// is free once it has been unlocked as often as it was locked. Threads
// waiting for it are woken one at a time.
//
// The owner's own relocking and unlocking touch only the owner and the
// count, which no other thread changes while it owns the mutex; the first
// lock and the last unlock take and release a plain mutex beneath, which
// holds every other thread back.
#pragma once

#include "common/synchronization/NonCopyable.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <thread>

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
    pthread_mutex_t held_; // held by the owner from its first lock to its last unlock
    // The owning thread, or no thread. Only the owner stores its own id here
    // and clears it again, so a thread that reads its own id owns the mutex.
    std::atomic<std::thread::id> owner_;
    int64_t count_ = 0; // changed by the owner only
};

} // namespace Synchronization
} // namespace Common
