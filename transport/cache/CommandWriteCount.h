// A count of the BMIC and SCSI commands sent that write or move no data, on
// any device: a reader that keeps controller answers for a while compares
// the count it kept them at with the count now, and reads again when a
// command that may have changed the controller's state went out since.
#pragma once

#include <cstdint>

namespace Core {
namespace SysMod {

// Commands that write or move no data sent so far by this process.
uint64_t commandWritesSent();
// Counts one such command; the BMIC and SCSI command fronts call it before
// they send one.
void noteCommandWrite();

} // namespace SysMod
} // namespace Core
