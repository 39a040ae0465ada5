// The serial console of a simulated BMIC controller. Console output reaches
// the host as events: a notify-on-event read (D0h) waits in the controller
// until an event is queued, a cancel-event-notify (D1h) ends it, or the
// console has had nothing to say for a while (then it answers an event of
// class 0000h, "nothing to report"). Console text goes out as events of
// class 000Bh carrying up to 80 characters each. A command-line
// pass-through (6Ah) is recorded and answered by the console's responder:
// its text as events, then one class-0000h event ending the answer.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicOpcodes.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sim {

class ControllerConsole {
public:
    static constexpr uint8_t NotifyOnEvent = BmicOpcode::NotifyOnEvent;
    static constexpr uint8_t CancelEventNotify = BmicOpcode::CancelEventNotify;
    static constexpr uint8_t CommandLine = BmicOpcode::CommandLine;
    static constexpr uint16_t SerialOutput = 0x000B;
    static constexpr uint16_t NothingToReport = 0x0000;
    static constexpr std::size_t TextPerEvent = 80;

    // The console's answer to a line; empty for none (nothing is queued,
    // not even the end of the answer).
    using Responder = std::function<std::string(const std::string& line)>;

    // Answers `controller`'s console commands from now on; the controller
    // keeps the console.
    static std::shared_ptr<ControllerConsole> attachTo(BmicController& controller);

    // Console text, queued as pieces of at most 80 characters.
    void queueText(const std::string& text);
    // One event of any class, its message cut to 80 characters.
    void queueEvent(uint16_t eventClass, const std::string& message = std::string());
    void setResponder(Responder responder);
    // How long (real time) a notify waits with nothing queued before it
    // answers "nothing to report".
    void setIdleAnswerAfter(std::chrono::milliseconds wait);

    // The command lines received, without CR, LF and NUL.
    std::vector<std::string> lines() const;
    unsigned cancels() const;
    // Notify requests answered, and those waiting now.
    unsigned notifiesAnswered() const;
    unsigned notifiesWaiting() const;
    // Waits (real time, at most `limit`) until a notify is waiting and
    // nothing is queued; false when that did not happen.
    bool waitUntilIdle(std::chrono::milliseconds limit) const;

    // The default responder: a prompt after every answer, help for
    // "help", the line named back for any other.
    static std::string defaultAnswer(const std::string& line);

private:
    ScsiAnswer notify(const BmicController::Request& request);
    bool commandLine(const BmicController::Request& request);
    void cancel();
    void queueLocked(uint16_t eventClass, const std::string& message);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> events_;
    Responder responder_ = &ControllerConsole::defaultAnswer;
    std::chrono::milliseconds idleAnswer_{std::chrono::milliseconds(500)};
    std::vector<std::string> lines_;
    unsigned cancels_ = 0;
    unsigned answered_ = 0;
    unsigned waiting_ = 0;
};

// One 512-byte notification record: class at byte 4, message at 74.
std::vector<uint8_t> consoleEvent(uint16_t eventClass, const std::string& message);

} // namespace Sim
