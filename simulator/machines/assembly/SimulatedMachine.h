// A machine description built into a simulated kernel: the sysfs, procfs
// and /dev entries through which the drivers show its controllers, and the
// simulated devices that answer for them, all from the one description.
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

#include <string>

namespace Sim {
namespace Machines {

// Builds `spec` into `kernel`, whose root should be fresh.
BuiltMachine buildMachine(const MachineSpec& spec, Kernel& kernel);

// Builds the named machine; false (with `error` set) for an unknown name.
bool buildNamedMachine(const std::string& name, Kernel& kernel, BuiltMachine& machine, std::string& error);

} // namespace Machines
} // namespace Sim
