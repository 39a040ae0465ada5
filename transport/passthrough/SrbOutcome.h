// The outcome of an aacraid raw SRB in the command-status words every
// other path reports (those of the cciss pass-through), so that one
// judgement serves them all: success, a data under-run or over-run, the
// device's own status, or a failure of the command itself.
#pragma once

#include <cstdint>

namespace Core {
namespace SysMod {

// The command status for an SRB status (its two flag bits ignored), the
// bytes it moved and asked for, and the SCSI status it came back with.
uint16_t commandStatusOfSrb(uint8_t srbStatus, uint32_t transferred, uint32_t asked, uint8_t scsiStatus);

} // namespace SysMod
} // namespace Core
