#include "platform/Kernel.h"

#include <unistd.h>

namespace Platform {

// The descriptors of regular files are the process's own on Linux and in
// the simulated tree alike.
int Kernel::changeSize(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

} // namespace Platform
