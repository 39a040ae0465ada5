// Binds the program to the Linux kernel. Linked into the shipped executable
// only; the test suite links its simulated kernel in its place.
#include "platform/LinuxKernel.h"
#include "platform/ShownPath.h"

namespace Platform {

Kernel& current()
{
    static LinuxKernel kernel;
    return kernel;
}

// The Linux tree is where its paths say.
std::string shownPath(const std::string& placed)
{
    return placed;
}

} // namespace Platform
