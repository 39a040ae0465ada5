// An NVMe drive of a machine description installed on the host's NVMe
// driver, its device kept in the built machine.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

namespace Sim {
namespace Machines {

void addNvmeDrive(const DriveSpec& drive, unsigned index, Kernel& kernel, BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
