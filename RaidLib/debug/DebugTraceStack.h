// The names of a debug context's open traced scopes, outermost first.
//
// One thread at a time changes the stack (the thread that holds the
// family's thread lock), and it does so without taking a lock; any thread
// may read the stack meanwhile and gets a copy of it as it stood at one
// moment: a reader that meets a change in progress reads again. The names
// are the tracers' own constant texts, not copies.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class DebugTraceStack {
public:
    DebugTraceStack() = default;
    DebugTraceStack(const DebugTraceStack&) = delete;
    DebugTraceStack& operator=(const DebugTraceStack&) = delete;

    // What the changing thread wrote before its last change is seen by a
    // thread that reads the depth that change left.
    std::size_t depth() const { return depth_.load(std::memory_order_acquire); }

    // The changing thread's side. A push that finds no room and cannot
    // make any leaves the stack as it was (false); a pop of an empty
    // stack does nothing.
    bool push(const char* name)
    {
        const std::size_t depth = depth_.load(std::memory_order_relaxed);
        if (depth == capacity_ && !grow())
            return false;
        change([&] {
            slots_[depth].store(name, std::memory_order_relaxed);
            depth_.store(depth + 1, std::memory_order_release);
        });
        return true;
    }
    void pop()
    {
        const std::size_t depth = depth_.load(std::memory_order_relaxed);
        if (depth == 0)
            return;
        change([&] { depth_.store(depth - 1, std::memory_order_release); });
    }

    // Any thread's side: the names as they stood at one moment, into
    // `names` (whose storage is reused); their number.
    std::size_t copy(std::vector<const char*>& names) const;

private:
    using Slot = std::atomic<const char*>;

    bool grow();
    // The change of the stack between the version's odd and even values.
    template <class Change>
    void change(Change&& change)
    {
        const unsigned version = version_.load(std::memory_order_relaxed);
        version_.store(version + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        change();
        version_.store(version + 2, std::memory_order_release);
    }

    // Held by readers while they read, and by a push while it replaces a
    // full storage, so that no reader reads storage that is let go.
    mutable std::mutex storage_;
    std::unique_ptr<Slot[]> slots_;
    std::size_t capacity_ = 0;
    std::atomic<std::size_t> depth_{0};
    // Odd while the stack is being changed; moves on with every change.
    std::atomic<unsigned> version_{0};
};
