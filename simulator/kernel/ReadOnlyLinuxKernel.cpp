/*
 * Passes read-only opens on to the real Linux kernel class and fails the calls that would change
 * something, through one common refusal. Sleeping is skipped, so code that waits or polls runs on
 * at once.
 */
#include "simulator/kernel/ReadOnlyLinuxKernel.h"

#include <cerrno>
#include <fcntl.h>

namespace Sim {

// Counts the attempt and sets errno as a failed system call does, so callers take their usual
// error path.
int ReadOnlyLinuxKernel::refuse()
{
    ++refused_;
    errno = EACCES;
    return -1;
}

int ReadOnlyLinuxKernel::open(const std::string& path, int flags, mode_t mode)
{
    // A folder under /dev is listed as any other; no node there opens.
    const bool node = path.compare(0, 5, "/dev/") == 0 && (flags & O_DIRECTORY) == 0;
    // The access mode is a field of values, not a set of flags, and O_RDONLY is 0: it has to be
    // masked out and compared. O_CREAT is refused apart from that, since it can make a file even
    // when opening for reading. Thus "/dev/sda" is refused even for reading, while "/dev/" with
    // O_DIRECTORY goes through.
    if (node || (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0)
        return refuse();
    return LinuxKernel::open(path, flags, mode);
}

int ReadOnlyLinuxKernel::reopen(int fd, int flags)
{
    // On Linux O_TRUNC can empty a file even with O_RDONLY, so the access mode alone does not
    // decide.
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0)
        return refuse();
    return LinuxKernel::reopen(fd, flags);
}

int ReadOnlyLinuxKernel::openAt(int folder, const std::string& name, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0)
        return refuse();
    return LinuxKernel::openAt(folder, name, flags, mode);
}

// From here on the arguments are not looked at: a call fails even if it would have changed
// nothing.
int ReadOnlyLinuxKernel::renameAt(int, const std::string&, const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::unlinkAt(int, const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::changeOwner(int, uid_t, gid_t) { return refuse(); }
int ReadOnlyLinuxKernel::changeMode(int, mode_t) { return refuse(); }
int ReadOnlyLinuxKernel::setFileAttribute(int, const std::string&, const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::removeFileAttribute(int, const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::makeFolder(const std::string&, mode_t) { return refuse(); }
int ReadOnlyLinuxKernel::makeFolderAt(int, const std::string&, mode_t) { return refuse(); }
int ReadOnlyLinuxKernel::removeFolder(const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::removeFolderAt(int, const std::string&) { return refuse(); }
int ReadOnlyLinuxKernel::truncate(int, off_t) { return refuse(); }

// Requests that merely query a device are refused as well, since the number is not examined.
int ReadOnlyLinuxKernel::ioctl(int, unsigned long, void*) { return refuse(); }
ssize_t ReadOnlyLinuxKernel::write(int, const void*, size_t) { return refuse(); }
ssize_t ReadOnlyLinuxKernel::pwrite(int, const void*, size_t, off_t) { return refuse(); }
int ReadOnlyLinuxKernel::mknod(const std::string&, mode_t, dev_t) { return refuse(); }
int ReadOnlyLinuxKernel::unlink(const std::string&) { return refuse(); }
void ReadOnlyLinuxKernel::sleepMicroseconds(uint64_t) {}

} // namespace Sim
