/*
 * Gives the scope-name stack its room and lets other threads read it while it changes. Growth
 * takes the storage lock just to swap arrays, and a reader keeps that lock for its whole read.
 */
#include "RaidLib/debug/DebugTraceStack.h"

#include <new>
#include <thread>

namespace {

constexpr std::size_t FirstCapacity = 32;

} // namespace

bool DebugTraceStack::grow()
{
    // Starts at 32 names and then doubles: 0, 32, 64, 128.
    const std::size_t capacity = capacity_ == 0 ? FirstCapacity : capacity_ * 2;
    std::unique_ptr<Slot[]> larger(new (std::nothrow) Slot[capacity]);
    if (!larger)
        return false;
    const std::size_t depth = depth_.load(std::memory_order_relaxed);
    for (std::size_t level = 0; level < depth; ++level)
        larger[level].store(slots_[level].load(std::memory_order_relaxed), std::memory_order_relaxed);
    // The old array, now in `larger`, is freed after this guard ends; readers that come later find
    // the new one.
    std::lock_guard<std::mutex> guard(storage_);
    slots_.swap(larger);
    capacity_ = capacity;
    return true;
}

std::size_t DebugTraceStack::copy(std::vector<const char*>& names) const
{
    std::lock_guard<std::mutex> guard(storage_);
    for (;;) {
        const unsigned before = version_.load(std::memory_order_acquire);
        if ((before & 1u) == 0) {
            // The depth never passes the storage's capacity, which cannot
            // change while the storage lock is held.
            const std::size_t depth = depth_.load(std::memory_order_relaxed);
            names.resize(depth);
            for (std::size_t level = 0; level < depth; ++level)
                names[level] = slots_[level].load(std::memory_order_relaxed);
            // Keeps the name reads ahead of the second version check: 6 before and 6 after accepts
            // the copy, 6 then 8 repeats it.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (version_.load(std::memory_order_relaxed) == before)
                return depth;
        }
        std::this_thread::yield();
    }
}
