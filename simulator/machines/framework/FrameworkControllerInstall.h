// A framework-family controller of a machine description installed on the
// cciss driver, its devices kept in the built machine.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

namespace Sim {
namespace Machines {

void addFrameworkController(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
