#include "fsaapi/device/passthrough/FsaScsiOutcome.h"

#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/SrbOutcome.h"

#include <algorithm>

namespace {

namespace Command = Interface::SysMod::Command;

Command::EnTransferType transferOf(uint32_t direction)
{
    switch (direction) {
    case FSA_SCSI_DATA_IN:
        return Command::TransferIn;
    case FSA_SCSI_DATA_OUT:
        return Command::TransferOut;
    default:
        return Command::TransferNone;
    }
}

// A status byte that cannot be one is no good status.
uint8_t statusByte(uint32_t status) { return static_cast<uint8_t>(status > 0xFF ? 0xFF : status); }

} // namespace

FsaScsiOutcome FsaJudgeScsiOutcome(uint32_t direction, uint32_t requestStatus, uint32_t scsiStatus,
                                   uint32_t transferred, uint32_t asked)
{
    const uint32_t room = direction == FSA_SCSI_NO_DATA ? 0 : asked;
    const uint32_t moved = std::min(transferred, room);
    const uint8_t status = statusByte(scsiStatus);
    const Command::ExchangeOutcome outcome = Command::exchangeOutcome(
        true, Core::SysMod::commandStatusOfSrb(static_cast<uint8_t>(requestStatus > 0xFF ? 0xFF : requestStatus),
                                               moved, room, status),
        status, room, moved);
    FsaScsiOutcome judged;
    judged.succeeded = Command::exchangeSucceeded(transferOf(direction), outcome);
    judged.delivered = judged.succeeded ? outcome.moved : 0;
    return judged;
}
