// Binds the program to the Linux kernel. Linked into the shipped executable
// only; the test suite links its simulated kernel in its place.
#include "platform/LinuxKernel.h"

namespace Platform {

Kernel& current()
{
    static LinuxKernel kernel;
    return kernel;
}

} // namespace Platform
