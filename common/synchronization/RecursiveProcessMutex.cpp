/*
 * Compares the caller's id with owner_ to choose between mere counting and the pthread mutex
 * beneath.
 */
#include "common/synchronization/RecursiveProcessMutex.h"

namespace Common {
namespace Synchronization {

RecursiveProcessMutex::RecursiveProcessMutex() : owner_(std::thread::id())
{
    pthread_mutex_init(&held_, nullptr);
}

RecursiveProcessMutex::~RecursiveProcessMutex()
{
    pthread_mutex_destroy(&held_);
}

void RecursiveProcessMutex::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    // Relaxed order is enough, as a thread sees its own last store; the pthread mutex orders the
    // rest.
    if (owner_.load(std::memory_order_relaxed) == self) {
        ++count_;
        return;
    }
    pthread_mutex_lock(&held_);
    owner_.store(self, std::memory_order_relaxed);
    count_ = 1;
}

void RecursiveProcessMutex::Unlock()
{
    if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return;
    if (--count_ == 0) {
        // Cleared before the unlock; afterwards it could wipe out the next owner's id.
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        pthread_mutex_unlock(&held_);
    }
}

} // namespace Synchronization
} // namespace Common
