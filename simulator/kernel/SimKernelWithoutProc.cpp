// The simulated kernel with and without /proc, and the names it resolves
// without it.
#include "simulator/kernel/SimKernel.h"

#include <cerrno>

namespace Sim {

void Kernel::unmountProc()
{
    // The mount point stays, empty, as it does where procfs is not mounted.
    removePath("/proc");
    addDirectory("/proc");
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    procMounted_ = false;
}

// The tree is real files and links below a root named with every link
// resolved, so the real kernel's answer is the simulated one's.
std::string Kernel::realPath(const std::string& path) { return Platform::Kernel::realPath(path); }

} // namespace Sim
