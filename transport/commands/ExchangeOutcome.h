// What one pass-through exchange did, as every path reports it, and the one
// judgement of whether it succeeded. The transport's own status is kept in
// the cciss pass-through's command-status words (an aacraid SRB status and
// a CSMI return code are mapped into them where they are read), beside the
// target's SCSI status and the bytes the exchange moved of the bytes asked.
#pragma once

#include "transport/commands/TransferType.h"

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

struct ExchangeOutcome {
    bool sent = false;           // the command left and an answer came back
    uint16_t commandStatus = 0;  // transport status: 0 success, 2 under-run, 3 over-run, ...
    uint8_t scsiStatus = 0;      // the target's status
    uint32_t asked = 0;          // bytes of the buffer offered to the transfer
    uint32_t moved = 0;          // bytes the transfer moved (never more than asked)
};

// The outcome of a send that moved `moved` of `asked` bytes; `moved` is
// bounded by `asked` (no path moves past the buffer it was given).
ExchangeOutcome exchangeOutcome(bool sent, uint16_t commandStatus, uint8_t scsiStatus, uint32_t asked,
                                uint32_t moved);

// Whether an exchange in direction `transfer` succeeded. Every status must
// be good; a data under-run or over-run is good only for a read, whose
// bytes moved are handed on for the record to judge; a write (or a
// command that moves data both ways) succeeds only when every byte moved.
// A command without data knows no under-run: its status must be plain
// success.
bool exchangeSucceeded(EnTransferType transfer, const ExchangeOutcome& outcome);

} // namespace Command
} // namespace SysMod
} // namespace Interface
