// What one pass-through exchange did, as every path reports it, and the one
// judgement of whether it succeeded. The transport's own status is kept in
// the cciss pass-through's command-status words (an aacraid SRB status and
// a CSMI return code are mapped into them where they are read), beside the
// target's SCSI status and the bytes the exchange moved of the bytes asked.
// Beside it, the one judgement of whether an exchange that failed was
// answered by its device at all.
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

// What an exchange shows of whether its device answered, as the path that
// carried it read it.
struct AnswerSigns {
    unsigned error = 0;          // errno of an open or a send that failed (ETIMEDOUT: the driver gave up waiting)
    uint32_t hostStatus = 0;     // SCSI host byte: sg's host_status, bsg's transport_status
    uint32_t driverStatus = 0;   // SCSI driver byte, its "sense data present" bit included or not
    uint16_t commandStatus = 0;  // the controller's status of a wrapped command (CMD_TIMEOUT: it gave up)
    bool endedWell = false;      // GOOD status, with no fault of the host or driver
    uint32_t tookMilliseconds = 0;    // how long the exchange lasted, as the kernel measured it
    uint32_t timeoutMilliseconds = 0; // its time-out; 0 when unknown
};

// Whether the device did not answer the exchange. It did not when the
// driver or the controller gave up waiting for it (ETIMEDOUT, DID_TIME_OUT,
// DRIVER_TIMEOUT, CMD_TIMEOUT); when the kernel refuses at once to reach a
// unit it knows, its node failing to open or its command failing with
// ENXIO or ENODEV (a unit its error handling set offline, one going away);
// when the host adapter no longer reaches the target behind a node that is
// still there (DID_NO_CONNECT, DID_BAD_TARGET: a disk the kernel's error
// handling gave up on, or one pulled while its node stays) or the
// transport lost the path to it (DID_TRANSPORT_DISRUPTED,
// DID_TRANSPORT_FAILFAST: a link or session that is down); and when the
// exchange failed only after lasting its whole time-out, whatever it ended
// with: that is the kernel's error handling ending it (the ATA layer ends a
// command it timed out with ABORTED COMMAND once its resets are done), not
// the device's answer. A failure that comes back within the time-out,
// ABORTED COMMAND included, is the device's own answer. A disk that is gone
// with its node is not listed, so it is never judged here.
bool deviceDidNotAnswer(const AnswerSigns& signs);

} // namespace Command
} // namespace SysMod
} // namespace Interface
