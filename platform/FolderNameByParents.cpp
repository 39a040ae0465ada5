#include "platform/FolderNameByParents.h"
#include "platform/SameNode.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The name in the folder open as `parent` of the entry that is `child`;
// empty when none is.
std::string entryNaming(int parent, const struct stat& child)
{
    const int listed = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return std::string();
    DIR* folder = ::fdopendir(listed);
    if (folder == nullptr) {
        ::close(listed);
        return std::string();
    }
    std::string found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        // A folder mounted over shows its own inode, not the entry's: each
        // entry is asked, not only those whose inode number matches.
        if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && sameNode(info, child)) {
            found = name;
            break;
        }
    }
    ::closedir(folder);
    if (found.empty())
        errno = ENOENT;
    return found;
}

} // namespace

std::string folderNameByParents(int fd)
{
    struct stat here {};
    if (::fstat(fd, &here) != 0)
        return std::string();
    if (!S_ISDIR(here.st_mode)) {
        errno = ENOTDIR;
        return std::string();
    }
    struct stat root {};
    if (::stat("/", &root) != 0)
        return std::string();
    std::string path;
    int current = ::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // PATH_MAX bytes hold no more folders than this.
    for (int depth = 0; current >= 0 && depth < 2048; ++depth) {
        struct stat self {};
        struct stat above {};
        const int parent = ::fstat(current, &self) == 0 && !sameNode(self, root)
                               ? ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                               : -1;
        if (parent < 0 || ::fstat(parent, &above) != 0 || sameNode(above, self)) {
            // The root (or the top of what this process sees).
            const bool top = sameNode(self, root) || (parent >= 0 && sameNode(above, self));
            if (parent >= 0)
                ::close(parent);
            ::close(current);
            if (!top)
                return std::string();
            return path.empty() ? std::string("/") : path;
        }
        const std::string name = entryNaming(parent, self);
        ::close(current);
        current = parent;
        if (name.empty()) {
            ::close(current);
            return std::string();
        }
        path = "/" + name + path;
    }
    if (current >= 0)
        ::close(current);
    errno = ENAMETOOLONG;
    return std::string();
}

} // namespace Platform
