// The controller-wide HBA switch on a built framework-family controller of
// a machine: the controller reports HBA mode supported (and no mixed mode)
// while it runs in RAID mode, with firmware that switches. What Set
// Controller Parameters records in the HBA bits of its NVRAM flags is the
// mode it reports pending, and runs in once it restarts.
#pragma once

#include "simulator/bmic/BmicController.h"

#include <string>

namespace Sim {
namespace Machines {

// Gives the controller HBA-mode support and the firmware version
// `firmware` (four characters, such as "5.00"); it runs in RAID mode.
void giveHbaModeSwitch(BmicController& controller, const std::string& firmware);

// The controller starts again: it powers up with the NVRAM flags its
// parameter block holds, and runs in HBA mode when their HBA bits are set.
void restartWithPendingHbaMode(BmicController& controller);

} // namespace Machines
} // namespace Sim
