#include "transport/commands/ExchangeOutcome.h"

#include "transport/commands/CommandRequests.h"

#include <algorithm>

namespace Interface {
namespace SysMod {
namespace Command {

ExchangeOutcome exchangeOutcome(bool sent, uint16_t commandStatus, uint8_t scsiStatus, uint32_t asked,
                                uint32_t moved)
{
    ExchangeOutcome outcome;
    outcome.sent = sent;
    outcome.commandStatus = commandStatus;
    outcome.scsiStatus = scsiStatus;
    outcome.asked = asked;
    outcome.moved = std::min(moved, asked);
    return outcome;
}

bool exchangeSucceeded(EnTransferType transfer, const ExchangeOutcome& outcome)
{
    if (!outcome.sent || outcome.scsiStatus != 0 || outcome.moved > outcome.asked)
        return false;
    if (writesData(transfer))
        return outcome.commandStatus == 0 && outcome.moved == outcome.asked;
    if (readsData(transfer))
        return outcome.commandStatus == 0 || outcome.commandStatus == DataUnderrunStatus ||
               outcome.commandStatus == DataOverrunStatus;
    return outcome.commandStatus == 0;
}

} // namespace Command
} // namespace SysMod
} // namespace Interface
