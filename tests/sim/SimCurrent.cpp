// Binds the test executables to the simulated kernel.
#include "tests/sim/SimKernel.h"

namespace Platform {

Kernel& current() { return Sim::active(); }

} // namespace Platform
