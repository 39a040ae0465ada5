#include "transport/commands/ExchangeOutcome.h"

#include "transport/commands/CommandRequests.h"
#include "transport/commands/KernelStatusBytes.h"

#include <algorithm>
#include <cerrno>
#include <linux/cciss_defs.h>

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

bool deviceDidNotAnswer(const AnswerSigns& signs)
{
    if (signs.error == ETIMEDOUT || signs.error == ENXIO || signs.error == ENODEV ||
        signs.commandStatus == CMD_TIMEOUT)
        return true;
    const uint32_t host = signs.hostStatus;
    if (host == HostByte::TimedOut || host == HostByte::NoConnect || host == HostByte::BadTarget ||
        host == HostByte::TransportDisrupted || host == HostByte::TransportFailFast)
        return true;
    if (DriverByte::fault(signs.driverStatus) == DriverByte::TimedOut)
        return true;
    return !signs.endedWell && signs.timeoutMilliseconds != 0 && signs.tookMilliseconds >= signs.timeoutMilliseconds;
}

} // namespace Command
} // namespace SysMod
} // namespace Interface
