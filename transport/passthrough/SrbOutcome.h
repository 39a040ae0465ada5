// The outcome of an aacraid raw SRB in the command-status words every
// other path reports (those of the cciss pass-through), so that one
// judgement serves them all: success, a data under-run or over-run, the
// device's own status, or a failure of the command itself; and whether
// the device answered it at all.
#pragma once

#include <cstdint>

namespace Core {
namespace SysMod {

// The command status for an SRB status (its two flag bits ignored), the
// bytes it moved and asked for, and the SCSI status it came back with.
uint16_t commandStatusOfSrb(uint8_t srbStatus, uint32_t transferred, uint32_t asked, uint8_t scsiStatus);

// Whether an SRB that came back with `srbStatus` (its flag bits ignored)
// was not answered by its device: the adapter gave up waiting for the
// command (09h, 0Bh), or selecting the target timed out (0Ah, which the
// driver itself reports to the SCSI layer as DID_NO_CONNECT) at an address
// the adapter listed. The one judgement of ExchangeOutcome.h decides.
bool srbDeviceDidNotAnswer(uint8_t srbStatus);

} // namespace SysMod
} // namespace Core
