#include "platform/Kernel.h"
#include "platform/RealClock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

namespace {

// Tries `attempt` without waiting, then again after pauses that grow from
// a millisecond to a twentieth of a second, until `microseconds` are over:
// 0, or -1 with errno (EWOULDBLOCK once the wait is over). `attempt`
// fails with EWOULDBLOCK while another holds the lock.
template <typename Attempt>
int retriedWithin(uint64_t microseconds, Attempt attempt)
{
    const uint64_t start = realMicroseconds();
    uint64_t pause = 1000;
    for (;;) {
        if (attempt() == 0)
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

} // namespace

int Kernel::lockFileWithin(int fd, int operation, uint64_t microseconds)
{
    return retriedWithin(microseconds, [&] { return lockFile(fd, operation | LOCK_NB); });
}

int Kernel::lockRecordsWithin(int fd, short type, uint64_t microseconds)
{
    return retriedWithin(microseconds, [&] {
        struct flock whole {};
        whole.l_type = type;
        whole.l_whence = SEEK_SET;
        const int done = lockRecord(fd, F_OFD_SETLK, whole);
        // Held by another: EAGAIN or EACCES, as the kernel has it.
        if (done != 0 && (errno == EAGAIN || errno == EACCES))
            errno = EWOULDBLOCK;
        return done;
    });
}

} // namespace Platform
