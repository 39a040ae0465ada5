#include "platform/Kernel.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

// The folders and files named here are real ones under the root, on Linux
// and in the simulated tree alike.
int Kernel::openAt(int folder, const std::string& name, int flags, mode_t mode)
{
    return ::openat(folder, name.c_str(), flags, mode);
}

int Kernel::statAt(int folder, const std::string& name, struct stat& info, int flags)
{
    return ::fstatat(folder, name.c_str(), &info, flags);
}

int Kernel::renameAt(int folder, const std::string& from, const std::string& to)
{
    return ::renameat(folder, from.c_str(), folder, to.c_str());
}

int Kernel::unlinkAt(int folder, const std::string& name)
{
    return ::unlinkat(folder, name.c_str(), 0);
}

int Kernel::changeOwner(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int Kernel::changeMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

} // namespace Platform
