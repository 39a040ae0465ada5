// Binds the test executables to the simulated kernel, or to the kernel a
// test put in its place (KernelOverride).
#include "platform/ShownPath.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/ShownFolders.h"
#include "simulator/kernel/SimKernel.h"

namespace Platform {

Kernel& current()
{
    if (Kernel* kernel = Sim::overridingKernel())
        return *kernel;
    return Sim::active();
}

std::string shownPath(const std::string& placed)
{
    return Sim::shownPlacedPath(placed);
}

} // namespace Platform
