#include "platform/Kernel.h"

#include <sys/file.h>

namespace Platform {

// The descriptors of regular files are the process's own on Linux and in
// the simulated tree alike.
int Kernel::lockFile(int fd, int operation)
{
    return ::flock(fd, operation);
}

} // namespace Platform
