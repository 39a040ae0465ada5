/*
 * Passes calls on open files, the file-size limit and process ids straight to Linux, keeping no
 * state of its own.
 */
#include "platform/Kernel.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

// A kernel whose descriptors are the process's own answers with the
// system calls.
int Kernel::truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

off_t Kernel::seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int Kernel::waitForData(int fd)
{
    // F_SETFL replaces all the changeable status flags at once, so they are read first and
    // O_APPEND, say, survives.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int Kernel::lockRecord(int fd, int command, struct flock& record) { return ::fcntl(fd, command, &record); }

bool Kernel::fileSizeLimit(uint64_t& bytes)
{
    rlimit limit {};
    // A failed query counts as no limit, and `bytes` is then left untouched.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    bytes = static_cast<uint64_t>(limit.rlim_cur);
    return true;
}

pid_t Kernel::processId() { return ::getpid(); }

pid_t Kernel::threadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

uid_t Kernel::fileOwnerId() { return ::geteuid(); }

} // namespace Platform
