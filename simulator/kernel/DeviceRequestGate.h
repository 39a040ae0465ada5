// Whether the simulated devices answer the requests made of their nodes
// (ioctl, read and write): always, unless a run that is about to end holds
// them or a replay that has gone as far as its run went refuses them.
#pragma once

#include <cerrno>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Sim {

class DeviceRequestGate {
public:
    // A request on its way to a device, from before the device is asked to
    // after it answered. A request a device makes while it answers one
    // (a nested request) always passes.
    class Pass {
    public:
        explicit Pass(DeviceRequestGate& gate);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        // False when the request is refused: the caller fails it with
        // RefusedError as from a controller that is gone.
        bool open() const { return open_; }

    private:
        DeviceRequestGate& gate_;
        bool open_ = false;
        bool counted_ = false;
    };
    static constexpr int RefusedError = ENODEV;

    // Waits until no request is under way, then holds every later one for
    // good: the thread that makes it waits until answer() (a process that
    // ends now takes no further change). Not to be called while this
    // thread is making a request.
    void hold();
    // Every later request is refused.
    void refuse();
    // Requests are answered again (after hold or refuse).
    void answer();
    // Called after each request a device answered, on the thread that
    // made it (never for a nested one); empty: nothing is.
    void afterEach(std::function<void()> watcher);
    // Asked before each request (never a nested one), on the thread that
    // makes it, while requests are answered: true holds that request and
    // every later one as hold() does, at that request, whatever other
    // thread is yet to call hold(). Empty: nothing is asked.
    void holdWhen(std::function<bool()> due);

private:
    enum class State { Answered, Held, Refused };

    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Answered;
    unsigned underWay_ = 0;
    std::shared_ptr<const std::function<void()>> watcher_;
    std::function<bool()> holdWhen_;
};

} // namespace Sim
