// What a write-back controller's reads show of a logical drive it was
// told to take back into service: Bypass Volume State (52h) for a drive
// that failed in an expansion, Accept Media Exchange (E0h) for one waiting
// for its media to be exchanged. Neither carries data.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"

namespace Sim {

namespace {

constexpr std::size_t UnitStatus = 0, MediaExchanged = 535, ExpandFailure = 537;

} // namespace

void WriteBackBmicController::noteReenable(uint8_t opcode, uint16_t number)
{
    if (opcode == BmicOpcode::BypassVolumeState || opcode == BmicOpcode::AcceptMediaExchange)
        reenabled_.insert(number);
}

void WriteBackBmicController::showReenabled(uint16_t number, std::vector<uint8_t>& status) const
{
    if (reenabled_.count(number) == 0 || status.size() <= ExpandFailure)
        return;
    status[UnitStatus] = 0;
    status[MediaExchanged] = 0;
    status[ExpandFailure] = 0;
}

} // namespace Sim
