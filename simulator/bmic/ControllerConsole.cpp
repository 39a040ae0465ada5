/*
 * Turns console output into a queue of records that notify reads take one at a time. attachTo
 * hooks the console's commands into the controller, and the hooks share ownership of the console.
 * A command line goes through the responder into the same queue, so its answer arrives by later
 * notify reads. One mutex guards the queue, counters and settings. The condition variable works
 * both ways: queueing or cancelling wakes a notify, and a notify that starts or ends wakes
 * waitUntilIdle.
 */
#include "simulator/bmic/ControllerConsole.h"

#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr std::size_t RecordSize = 512;
constexpr std::size_t ClassOffset = 4;
constexpr std::size_t MessageOffset = 74;
constexpr const char* Prompt = "=> ";

} // namespace

std::vector<uint8_t> consoleEvent(uint16_t eventClass, const std::string& message)
{
    std::vector<uint8_t> record(RecordSize, 0);
    putLe16(record.data(), ClassOffset, eventClass);
    // A longer message is cut, and the zeroed record leaves a shorter one followed by zeros.
    std::copy_n(message.begin(), std::min(message.size(), ControllerConsole::TextPerEvent),
                record.begin() + MessageOffset);
    return record;
}

std::shared_ptr<ControllerConsole> ControllerConsole::attachTo(BmicController& controller)
{
    auto console = std::make_shared<ControllerConsole>();
    controller.onHeldRead(NotifyOnEvent,
                          [console](const BmicController::Request& request) { return console->notify(request); });
    // Neither ending a wait nor a console line changes what the controller
    // holds: the console only answers text (help, the line named back).
    controller.onWriteChangingNothing(CancelEventNotify,
                                      [console](const BmicController::Request&, BmicController::Fault&) {
                                          console->cancel();
                                          return false;
                                      });
    controller.onWriteChangingNothing(CommandLine, [console](const BmicController::Request& request,
                                                             BmicController::Fault& fault) {
        if (console->commandLine(request))
            return false;
        // Refuses a malformed line as a SCSI check condition: returning true goes with a filled-in
        // fault, false with none.
        fault.scsiStatus = ScsiStatus::CheckCondition;
        fault.sense = fixedSense(SenseKey::IllegalRequest, 0x24, 0); // invalid field in CDB
        fault.commandStatus = CissStatus::TargetStatus;
        return true;
    });
    return console;
}

std::string ControllerConsole::defaultAnswer(const std::string& line)
{
    if (line.empty())
        return std::string("\r\n") + Prompt;
    if (line == "help")
        return "help\r\nCommands: help, show, exit\r\n" + std::string(Prompt);
    return line + "\r\nUnknown command: " + line + "\r\n" + Prompt;
}

void ControllerConsole::queueLocked(uint16_t eventClass, const std::string& message)
{
    events_.push_back(consoleEvent(eventClass, message));
}

void ControllerConsole::queueText(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // All pieces go in under one lock, so no other event lands between them: 200 characters
        // become events of 80, 80 and 40. Empty text queues nothing.
        for (std::size_t at = 0; at < text.size(); at += TextPerEvent)
            queueLocked(SerialOutput, text.substr(at, TextPerEvent));
    }
    changed_.notify_all();
}

void ControllerConsole::queueEvent(uint16_t eventClass, const std::string& message)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queueLocked(eventClass, message);
    }
    changed_.notify_all();
}

void ControllerConsole::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(responder);
}

void ControllerConsole::setIdleAnswerAfter(std::chrono::milliseconds wait)
{
    std::lock_guard<std::mutex> lock(mutex_);
    idleAnswer_ = wait;
}

ScsiAnswer ControllerConsole::notify(const BmicController::Request&)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A count rather than a flag lets each waiting notify compare with its own starting value. One
    // cancel therefore ends all notifies waiting at that moment, and a cancel that came earlier
    // does not end a later one.
    const unsigned cancelsBefore = cancels_;
    ++waiting_;
    // Tells waitUntilIdle that a notify is now waiting.
    changed_.notify_all();
    // The mutex is released during the wait, so events and cancels can come in. The condition is
    // tested again on each wake-up and at the time limit.
    changed_.wait_for(lock, idleAnswer_, [&] { return !events_.empty() || cancels_ != cancelsBefore; });
    --waiting_;
    ++answered_;
    ScsiAnswer answer;
    // A cancel wins over a queued event, which stays at the front for the next notify. A timeout
    // with an empty queue also takes the other branch.
    if (!events_.empty() && cancels_ == cancelsBefore) {
        answer.dataIn = events_.front();
        events_.pop_front();
    } else {
        answer.dataIn = consoleEvent(NothingToReport, std::string());
    }
    changed_.notify_all();
    return answer;
}

void ControllerConsole::cancel()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++cancels_;
    }
    changed_.notify_all();
}

bool ControllerConsole::commandLine(const BmicController::Request& request)
{
    // The text size: low byte in CDB byte 7, high byte in byte 8; the
    // line, CR, LF and NUL.
    if (request.cdb.size() < 9)
        return false;
    const std::size_t size = le16At(request.cdb.data(), 7);
    const std::vector<uint8_t>& data = request.dataOut;
    // The smallest size, 3, is an empty line. Testing it first keeps the subtractions below from
    // wrapping; "help" has size 7. Bytes after the stated size are ignored.
    if (size < 3 || size > data.size() || data[size - 3] != '\r' || data[size - 2] != '\n' || data[size - 1] != 0)
        return false;
    const std::string line(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size - 3));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        // The responder runs with the mutex held, so it must not call this console's locking
        // methods, such as queueText. An unset responder leaves the line recorded but unanswered.
        const std::string text = responder_ ? responder_(line) : std::string();
        if (!text.empty()) {
            for (std::size_t at = 0; at < text.size(); at += TextPerEvent)
                queueLocked(SerialOutput, text.substr(at, TextPerEvent));
            queueLocked(NothingToReport, std::string());
        }
    }
    changed_.notify_all();
    return true;
}

std::vector<std::string> ControllerConsole::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

unsigned ControllerConsole::cancels() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cancels_;
}

unsigned ControllerConsole::notifiesAnswered() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

unsigned ControllerConsole::notifiesWaiting() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

bool ControllerConsole::waitUntilIdle(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Both conditions matter: an empty queue alone could mean that the last event was just taken
    // and the host has not asked again.
    return changed_.wait_for(lock, limit, [&] { return waiting_ != 0 && events_.empty(); });
}

} // namespace Sim
