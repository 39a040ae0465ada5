// Port modes on a built framework-family controller of a machine: the
// controller reports HBA mode and a mode for each port (RAID, HBA or
// mixed), each internal port its connection number, the mode it runs in and
// the three modes it supports, and each drive on a port that port's mode and
// the port its first phy is attached to. A port's next mode is what Set
// Controller Parameters records in its connector-mode entry: the port
// reports it pending, and runs in it, with its drives, once the controller
// restarts.
#pragma once

#include "simulator/bmic/BmicController.h"

#include <cstdint>
#include <vector>

namespace Sim {
namespace Machines {

// Gives the controller port modes; every port runs, and is recorded, in
// RAID mode. `drives` are the numbers of its drives.
void givePortModes(BmicController& controller, const std::vector<uint16_t>& drives);

// The controller starts again: each port runs in the mode its
// connector-mode entry records, and so do the drives on it.
void restartWithPendingPortModes(BmicController& controller, const std::vector<uint16_t>& drives);

} // namespace Machines
} // namespace Sim
