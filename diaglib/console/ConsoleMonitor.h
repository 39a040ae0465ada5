// The serial console of a controller: a monitor thread that keeps a
// notify-on-event request waiting in the controller and hands each piece of
// console text it reports to the caller's callback, command lines sent to
// the console (optionally waiting until the controller has answered them),
// and the stop that cancels the waiting request and ends the thread.
#pragma once

#include "common/containers/SharedPtr.h"
#include "common/synchronization/Thread.h"
#include "core/devicemodel/Device.h"

#include <atomic>
#include <memory>
#include <string>

class BMICDevice;
class SCSIStatus;

namespace KVXSDL_PRIVATE {

class ConsoleMonitor {
public:
    // Console text and the monitor's messages: the context, the characters
    // (NUL-terminated, valid during the call) and their count.
    using Callback = void (*)(void* context, const char* text, unsigned long length);

    // Hosts wait by polling at this interval.
    static constexpr unsigned int PollMilliseconds = 10;
    // How long a waiting send waits for the controller's answer.
    static constexpr unsigned int ReplyTimeoutMilliseconds = 30000;
    // A stop sends the cancel again at this interval while the thread has
    // not ended: a cancel that reached the controller between two notify
    // requests ends none.
    static constexpr unsigned int CancelRepeatMilliseconds = 1000;

    ConsoleMonitor(Common::shared_ptr<Core::Device> device, Callback callback, void* context);
    // Stops a thread still running first: it must not outlive its monitor.
    ~ConsoleMonitor();
    ConsoleMonitor(const ConsoleMonitor&) = delete;
    ConsoleMonitor& operator=(const ConsoleMonitor&) = delete;

    // Starts the monitor thread and returns once it is in its loop. Nothing
    // starts for a device without a BMIC transport, a second time, or when
    // no thread can be started (the monitor then has no thread).
    void StartMonitor();
    // The thread's body: notify requests until the stop.
    static void MonitorThreadFunc(ConsoleMonitor* monitor);
    // Sends one command line (at most 252 characters). With `wait` it
    // returns once the controller's answer has been delivered: false when
    // the monitor thread is not running or no answer came within the
    // time-out. True when the controller accepted the line (and, waiting,
    // answered it).
    bool SendCommand(const std::string& line, bool wait);
    // Asks the monitor thread to stop and returns once it has ended.
    void InterruptMonitor();
    // Hands the text to the callback, if one is set.
    void SendOutput(const std::string& text);

    // True when the device has a BMIC transport.
    bool hasTransport() const;

    Common::shared_ptr<Core::Device> m_pDevice;
    Callback m_callback;
    void* m_pContext;
    // True while the monitor thread is inside its loop.
    std::atomic<bool> m_threadRunning{false};
    // Set when console text has been delivered; cleared by a waiting send.
    std::atomic<bool> m_outputReceived{false};
    // Set by a waiting send; cleared when the controller's answer is complete.
    std::atomic<bool> m_awaitingReply{false};
    // The monitor is active: the thread keeps asking, sends are accepted.
    std::atomic<bool> m_monitoring{true};

private:
    struct Worker : Common::Synchronization::Threadable {
        ConsoleMonitor* monitor = nullptr;
        void operator()() override { MonitorThreadFunc(monitor); }
    };

    BMICDevice* transport() const;
    // The poll of a waiting send after the line was accepted.
    bool awaitReply();
    // The six status lines of a command line the controller refused.
    void reportFailure(const SCSIStatus& status);

    Worker m_worker;
    std::unique_ptr<Common::Synchronization::Thread> m_thread;
};

} // namespace KVXSDL_PRIVATE
