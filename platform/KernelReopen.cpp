#include "platform/Kernel.h"

#include "platform/FolderNameByParents.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The process's own link to one of its descriptors. It is the running
// process's view of its descriptors, never a file of the simulated tree:
// the descriptors of regular files are the process's own on Linux and in
// the simulated tree alike.
std::string descriptorLink(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

int Kernel::reopen(int fd, int flags)
{
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    // The descriptor's link stands for the file itself, not for a name:
    // opening it reaches that file even when its name went elsewhere.
    // O_NOFOLLOW would refuse that link itself, so it is not passed on.
    return ::open(descriptorLink(fd).c_str(), flags & ~O_NOFOLLOW);
}

std::string Kernel::openedPath(int fd)
{
    if (fd < 0) {
        errno = EBADF;
        return std::string();
    }
    char target[PATH_MAX + 1] = {};
    const ssize_t length = ::readlink(descriptorLink(fd).c_str(), target, PATH_MAX);
    if (length < 0 && errno == ENOENT) {
        // No /proc (or another pid namespace's): a folder is still named by
        // its parents; a file is not.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
            return folderNameByParents(fd);
        errno = ENOENT;
        return std::string();
    }
    if (length <= 0 || target[0] != '/') {
        if (length >= 0)
            errno = ENOENT;
        return std::string();
    }
    const std::string path(target, static_cast<std::size_t>(length));
    // A file removed while open is named "<path> (deleted)"; a name like
    // that is taken only while it still is this very file.
    struct stat named {};
    struct stat opened {};
    if (::lstat(path.c_str(), &named) != 0 || ::fstat(fd, &opened) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
        errno = ENOENT;
        return std::string();
    }
    return path;
}

} // namespace Platform
