// A simulated controller's debug log, answered on its BMIC controller by
// Sense Debug Log (77h): CDB byte 1 selects the log (1), byte 9 the mode: 0
// answers the log's size as a little-endian 32-bit count, 1 answers the
// transfer length's worth of the log from the byte offset in CDB bytes 2
// to 5 (most significant first), or what is left of it. Any other selector
// or mode, and an offset at or past the log's end, answer no data. The
// size answered can be set
// apart from the log's (a controller that claims more than it holds), and
// the data answers can run on to the log's end whatever length was asked
// (a controller that overruns the request).
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicOpcodes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class ControllerDebugLog {
public:
    static constexpr uint8_t Opcode = BmicOpcode::DebugLog;

    explicit ControllerDebugLog(std::vector<uint8_t> log);

    // Answers 77h on `controller` from now on (the log is shared: changes
    // below reach the controller).
    void installOn(BmicController& controller) const;

    void setLog(std::vector<uint8_t> log);
    // The size answered; the log's own length unless set.
    void claimSize(uint32_t size);
    void overrunRequests(bool on);

private:
    struct State {
        std::mutex mutex;
        std::vector<uint8_t> log;
        bool sizeClaimed = false;
        uint32_t claimedSize = 0;
        bool overrun = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace Sim
