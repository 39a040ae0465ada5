#include "common/streams/NamedFile.h"

#include "common/streams/LogLock.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace Common {

NamedFile::NamedFile(const std::string& path, Links links)
{
    if (path.empty()) {
        found_ = Found::Nothing;
        return;
    }
    // No O_NOFOLLOW: the kernel resolves the name, and its refusal of a
    // link stands. No device is opened through an O_PATH descriptor.
    const int fd = Platform::current().open(path, O_PATH | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0));
    take(fd, errno, [&](struct stat& entry) { return Platform::current().lstat(path, entry); });
}

NamedFile::NamedFile(int folder, const std::string& name, Links links)
{
    if (name.empty()) {
        found_ = Found::Nothing;
        return;
    }
    const int fd =
        Platform::current().openAt(folder, name, O_PATH | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0));
    take(fd, errno, [&](struct stat& entry) {
        return Platform::current().statAt(folder, name, entry, AT_SYMLINK_NOFOLLOW);
    });
}

void NamedFile::take(int pathFd, int failed, const std::function<int(struct stat&)>& entry)
{
    pathFd_ = pathFd;
    if (pathFd_ < 0) {
        const int failure = failed != 0 ? failed : EIO;
        struct stat link {};
        if (failure != ENOENT)
            error_ = failure;
        else if (entry(link) == 0 && S_ISLNK(link.st_mode))
            // A link to nothing: never followed to make a file where it
            // points.
            error_ = ENOLINK;
        else
            // (A file made there just now is met by the exclusive making
            // of the plain name.)
            found_ = Found::Nothing;
        return;
    }
    if (Platform::current().fstat(pathFd_, info_) != 0) {
        error_ = errno != 0 ? errno : EIO;
        return;
    }
    if (!S_ISREG(info_.st_mode)) {
        error_ = S_ISDIR(info_.st_mode) ? EISDIR : S_ISLNK(info_.st_mode) ? ELOOP : EINVAL;
        return;
    }
    found_ = Found::File;
}

NamedFile::~NamedFile()
{
    if (pathFd_ >= 0)
        Platform::current().close(pathFd_);
}

int NamedFile::open(int flags) const
{
    if (found_ != Found::File) {
        errno = EBADF;
        return -1;
    }
    const int fd = Platform::current().reopen(pathFd_, flags & ~(O_CREAT | O_EXCL));
    if (fd < 0)
        return -1;
    // The descriptor's link reaches the file checked; a kernel that gave
    // another is refused all the same.
    struct stat opened {};
    if (Platform::current().fstat(fd, opened) != 0 || opened.st_dev != info_.st_dev ||
        opened.st_ino != info_.st_ino) {
        Platform::current().close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

std::string NamedFile::resolvedPath() const
{
    if (found_ != Found::File) {
        errno = EBADF;
        return std::string();
    }
    return Platform::current().openedPath(pathFd_);
}

int openFolderOf(const std::string& path, std::string& name)
{
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return -1;
    }
    const std::string folder =
        slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    return Platform::current().open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder()
{
    if (fd >= 0)
        Platform::current().close(fd);
}

std::string writtenFileErrorText(int error)
{
    switch (error) {
    case ENOLINK:
        return "it is a symbolic link to a file that does not exist";
    case EISDIR:
        return "it is a folder, not a regular file";
    case EINVAL:
        return "it is no regular file (a device, a pipe or a socket)";
    case ESTALE:
        return "its name was given to another file meanwhile";
    case EWOULDBLOCK:
        return "another process held its lock for " + std::to_string(LogLockWaitMicroseconds / 1000000) + " seconds";
    case 0:
        return std::strerror(EIO);
    default:
        return std::strerror(error);
    }
}

bool refusedUnopened(int error, NamedFile::Links links)
{
    return error == ENOLINK || error == EINVAL || (error == ELOOP && links == NamedFile::Links::Refused);
}

} // namespace Common
