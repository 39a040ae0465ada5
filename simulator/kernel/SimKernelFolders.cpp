// The simulated kernel's folder calls and the calls on an open file's
// length and offset: a file of the tree is the real kernel's, a node's
// descriptor the simulated one's.
#include "simulator/kernel/SimKernel.h"

#include <cerrno>
#include <fcntl.h>

namespace Sim {

// Each call first asks the simulation under the mutex and goes on to the real kernel only when
// that gives no answer of its own. Making a folder can be refused by the same check as creating a
// file; the descriptor calls look the number up in open_, which holds the simulated nodes. The
// lock is let go before the real call.
int Kernel::makeFolder(const std::string& path, mode_t mode)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (refusedNewFile(kernelPath(path), O_CREAT, AT_FDCWD, path))
            return -1;
    }
    return Platform::Kernel::makeFolder(path, mode);
}

int Kernel::makeFolderAt(int folder, const std::string& name, mode_t mode)
{
    const std::string path = fullInFolder(folder, name);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // An empty path skips the check, so the real call alone decides the result.
        if (!path.empty() && refusedNewFile(kernelPath(path), O_CREAT, folder, name))
            return -1;
    }
    return Platform::Kernel::makeFolderAt(folder, name, mode);
}

int Kernel::folderEntries(int folder, std::vector<std::string>& names)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (open_.count(folder) != 0) {
            errno = ENOTDIR;
            return -1;
        }
    }
    return Platform::Kernel::folderEntries(folder, names);
}

int Kernel::truncate(int fd, off_t length)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (open_.count(fd) != 0) {
            errno = EINVAL;
            return -1;
        }
    }
    return Platform::Kernel::truncate(fd, length);
}

off_t Kernel::seek(int fd, off_t offset, int whence)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto open = open_.find(fd);
        if (open != open_.end()) {
            const off_t from = whence == SEEK_SET ? 0 : open->second.position;
            // A node takes only SEEK_SET and SEEK_CUR. From position 10, SEEK_CUR with -4 gives 6;
            // with -11 it fails with EINVAL and the position stays 10.
            if ((whence != SEEK_SET && whence != SEEK_CUR) || from + offset < 0) {
                errno = EINVAL;
                return -1;
            }
            open->second.position = from + offset;
            return open->second.position;
        }
    }
    return Platform::Kernel::seek(fd, offset, whence);
}

} // namespace Sim
