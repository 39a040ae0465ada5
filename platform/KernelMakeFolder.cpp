#include "platform/Kernel.h"

#include <sys/stat.h>

namespace Platform {

// The folders named here are real ones under the root, on Linux and in
// the simulated tree alike.
int Kernel::makeFolderAt(int folder, const std::string& name, mode_t mode)
{
    return ::mkdirat(folder, name.c_str(), mode);
}

} // namespace Platform
