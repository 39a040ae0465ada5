#include "platform/Kernel.h"
#include "platform/RealClock.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <time.h>

namespace Platform {

uint64_t realMicroseconds()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// The descriptors of regular files are the process's own on Linux and in
// the simulated tree alike.
int Kernel::lockFile(int fd, int operation)
{
    return ::flock(fd, operation);
}

// Tries without waiting, then again after pauses that grow from a
// millisecond to a twentieth of a second, until the time is over.
int Kernel::lockFileWithin(int fd, int operation, uint64_t microseconds)
{
    const uint64_t start = realMicroseconds();
    uint64_t pause = 1000;
    for (;;) {
        if (lockFile(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return -1;
        const uint64_t waited = realMicroseconds() - start;
        if (waited >= microseconds) {
            errno = EWOULDBLOCK;
            return -1;
        }
        const uint64_t wait = std::min(pause, microseconds - waited);
        struct timespec nap {};
        nap.tv_sec = static_cast<time_t>(wait / 1000000u);
        nap.tv_nsec = static_cast<long>(wait % 1000000u) * 1000;
        ::nanosleep(&nap, nullptr);
        pause = std::min<uint64_t>(pause * 2, 50000);
    }
}

} // namespace Platform
