// Binds the test executables to the simulated kernel, or to the kernel a
// test put in its place (KernelOverride).
#include "tests/sim/KernelOverride.h"
#include "tests/sim/SimKernel.h"

namespace Platform {

Kernel& current()
{
    if (Kernel* kernel = Sim::overridingKernel())
        return *kernel;
    return Sim::active();
}

} // namespace Platform
