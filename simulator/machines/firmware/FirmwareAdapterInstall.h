// A firmware-API adapter of a machine description installed behind the
// aacraid driver, its devices kept in the built machine.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

namespace Sim {
namespace Machines {

void addFirmwareAdapter(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
