#include "platform/Kernel.h"

#include <sys/stat.h>

namespace Platform {

// A kernel whose descriptors are the process's own answers with the
// system call.
int Kernel::fstat(int fd, struct stat& info)
{
    return ::fstat(fd, &info);
}

} // namespace Platform
