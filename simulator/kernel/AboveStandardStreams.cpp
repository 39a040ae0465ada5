/*
 * Moves a descriptor from 0 to 2 to the lowest free number from 3 up.
 */
#include "simulator/kernel/AboveStandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Sim {

int aboveStandardStreams(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int saved = errno;
    ::close(fd);
    // close() may change errno, and the caller needs the one fcntl() left.
    errno = saved;
    return moved;
}

} // namespace Sim
