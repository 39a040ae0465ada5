/*
 * Lets requests through, parks them or turns them away according to one state guarded by a mutex.
 * A Pass lives as long as its request: its constructor waits while the state is Held and counts
 * the request if answered, and its destructor takes it off the count, which wakes hold() at zero.
 */
#include "simulator/kernel/DeviceRequestGate.h"

#include <cerrno>
#include <utility>

namespace Sim {

namespace {

// How deep this thread is in requests to devices (a device may make one
// while it answers another).
thread_local unsigned requestDepth = 0;

} // namespace

DeviceRequestGate::Pass::Pass(DeviceRequestGate& gate) : gate_(gate)
{
    // The depth belongs to the thread, not to one gate. A nested request must not wait here:
    // hold() may be waiting for the outer one to end.
    if (requestDepth++ != 0) {
        open_ = true;
        return;
    }
    std::unique_lock<std::mutex> lock(gate_.mutex_);
    // Asked with the mutex locked, so the function must not call back into this gate.
    if (gate_.state_ == State::Answered && gate_.holdWhen_ && gate_.holdWhen_())
        gate_.state_ = State::Held;
    gate_.changed_.wait(lock, [this] { return gate_.state_ != State::Held; });
    open_ = gate_.state_ == State::Answered;
    if (open_) {
        ++gate_.underWay_;
        counted_ = true;
    }
}

DeviceRequestGate::Pass::~Pass()
{
    if (--requestDepth != 0 || !counted_)
        return;
    std::shared_ptr<const std::function<void()>> watcher;
    {
        std::lock_guard<std::mutex> lock(gate_.mutex_);
        if (--gate_.underWay_ == 0)
            gate_.changed_.notify_all();
        // The shared pointer keeps the function alive if afterEach() replaces it meanwhile;
        // calling it after the lock is released lets it use the gate itself.
        watcher = gate_.watcher_;
    }
    if (watcher)
        (*watcher)();
}

void DeviceRequestGate::hold()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Set before the wait, so that new requests park instead of adding to the count.
    state_ = State::Held;
    changed_.wait(lock, [this] { return underWay_ == 0; });
}

void DeviceRequestGate::refuse()
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Refused;
    changed_.notify_all();
}

void DeviceRequestGate::answer()
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Answered;
    changed_.notify_all();
}

void DeviceRequestGate::afterEach(std::function<void()> watcher)
{
    std::lock_guard<std::mutex> lock(mutex_);
    watcher_ = watcher ? std::make_shared<const std::function<void()>>(std::move(watcher)) : nullptr;
}

void DeviceRequestGate::holdWhen(std::function<bool()> due)
{
    std::lock_guard<std::mutex> lock(mutex_);
    holdWhen_ = std::move(due);
}

} // namespace Sim
