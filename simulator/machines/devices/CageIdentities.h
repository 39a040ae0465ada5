// The identities a drive cage's devices report, the same on whichever
// family's controller the cage hangs: its enclosure processor (its cage's
// model, a serial number and a world-wide name made from its expander's)
// and its expander (its product identification in the serial number text,
// its SAS address as its world-wide name).
#pragma once

#include "simulator/machines/description/MachineDescription.h"

#include <cstddef>

namespace Sim {
namespace Machines {

// The identities the controller reports for the enclosure processor and
// the expander of cage `cage`.
DriveSpec cageProcessorIdentity(const ControllerSpec& controller, std::size_t cage);
DriveSpec cageExpanderIdentity(const ControllerSpec& controller, std::size_t cage);

} // namespace Machines
} // namespace Sim
