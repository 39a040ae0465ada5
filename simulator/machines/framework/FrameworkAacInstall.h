// A framework-family controller of a machine description installed behind
// the aacraid driver, its devices kept in the built machine.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

namespace Sim {
namespace Machines {

// `minor` is its adapter node's minor number, the aacraid adapters before
// it in number.
void addFrameworkAacController(const ControllerSpec& controller, unsigned index, unsigned minor, Kernel& kernel,
                               BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
