// A logical drive of a machine's framework-family controller that waits
// for its encryption key (brought from another controller, say): its
// status record reports it encrypted and waiting for its key, with data
// keys that are volatile or not. Give it before the program reads the
// logical drive.
#pragma once

#include "simulator/bmic/BmicController.h"

#include <cstdint>

namespace Sim {
namespace Machines {

void awaitKey(BmicController& controller, uint16_t logicalDrive, bool volatileKeys);

} // namespace Machines
} // namespace Sim
