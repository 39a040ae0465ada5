#include "platform/Kernel.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

// The folders named here are real ones under the root, on Linux and in the
// simulated tree alike.
int Kernel::makeFolder(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

int Kernel::makeFolderAt(int folder, const std::string& name, mode_t mode)
{
    return ::mkdirat(folder, name.c_str(), mode);
}

int Kernel::removeFolder(const std::string& path) { return ::rmdir(path.c_str()); }

int Kernel::removeFolderAt(int folder, const std::string& name)
{
    return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

int Kernel::folderEntries(int folder, std::vector<std::string>& names)
{
    // A descriptor of its own that may read the folder, whatever `folder`
    // was opened with; the caller's stays as it is.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
        return -1;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int failure = errno;
    ::closedir(listing);
    errno = failure;
    return failure == 0 ? 0 : -1;
}

} // namespace Platform
