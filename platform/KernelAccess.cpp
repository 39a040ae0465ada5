#include "platform/Kernel.h"

#include <unistd.h>

namespace Platform {

// The files tested are real files under the root, on Linux and in the
// simulated tree alike.
int Kernel::access(const std::string& path, int mode)
{
    return ::access(path.c_str(), mode);
}

} // namespace Platform
