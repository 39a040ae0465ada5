/*
 * Answers the debug log read from a state block shared between this object and the hook it
 * installs. The setters and the hook take the same mutex, so a change shows in the next answer.
 */
#include "simulator/bmic/ControllerDebugLog.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

ControllerDebugLog::ControllerDebugLog(std::vector<uint8_t> log) : state_(std::make_shared<State>())
{
    state_->log = std::move(log);
}

void ControllerDebugLog::setLog(std::vector<uint8_t> log)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->log = std::move(log);
}

void ControllerDebugLog::claimSize(uint32_t size)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->sizeClaimed = true;
    state_->claimedSize = size;
}

void ControllerDebugLog::overrunRequests(bool on)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->overrun = on;
}

void ControllerDebugLog::installOn(BmicController& controller) const
{
    // The hook captures the shared state, not this object, and so keeps working after the object
    // is gone.
    std::shared_ptr<State> state = state_;
    controller.onRead(Opcode, [state](const BmicController::Request& request) -> std::vector<uint8_t> {
        std::lock_guard<std::mutex> lock(state->mutex);
        // The drive index carries both choices: 0101h means selector 1 in the low byte and mode 1
        // in the high byte.
        const uint8_t selector = static_cast<uint8_t>(request.driveIndex & 0xFF);
        const uint8_t mode = static_cast<uint8_t>(request.driveIndex >> 8);
        if (selector != 1)
            return {};
        if (mode == 0) {
            const uint32_t size = state->sizeClaimed ? state->claimedSize : static_cast<uint32_t>(state->log.size());
            std::vector<uint8_t> answer(4, 0);
            putLe32(answer.data(), 0, size);
            return answer;
        }
        // Rejecting an offset at or past the end keeps the subtraction below from wrapping.
        if (mode != 1 || request.parameter >= state->log.size())
            return {};
        const std::size_t left = state->log.size() - request.parameter;
        // With a 1000-byte log, offset 900 and length 512 give 100 bytes; when overrunning, offset
        // 0 gives all 1000.
        const std::size_t length = state->overrun ? left : std::min<std::size_t>(left, request.length);
        const auto from = state->log.begin() + request.parameter;
        return std::vector<uint8_t>(from, from + static_cast<std::ptrdiff_t>(length));
    });
}

} // namespace Sim
