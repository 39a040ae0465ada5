#include "common/streams/AccessList.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr const char* AccessAttribute = "system.posix_acl_access";

// No list: none set, or a file system that keeps none.
bool noList(int error)
{
    return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

namespace Common {

AccessList AccessList::of(int fd)
{
    AccessList list;
    if (Platform::current().fileAttribute(fd, AccessAttribute, list.list_) == 0)
        list.kind_ = list.list_.empty() ? Kind::None : Kind::Read;
    else
        list.kind_ = noList(errno) ? Kind::None : Kind::Unknown;
    return list;
}

AccessList AccessList::unknown()
{
    return AccessList();
}

void AccessList::giveTo(int fd) const
{
    // A file without a list has none: one it took from its folder's
    // default goes, and its mode (the old file's) is its access.
    if (kind_ == Kind::None) {
        if (Platform::current().removeFileAttribute(fd, AccessAttribute) != 0) {
            // None there (ENODATA), or none kept by the file system.
        }
        return;
    }
    if (kind_ == Kind::Read && Platform::current().setFileAttribute(fd, AccessAttribute, list_) == 0)
        return;
    struct stat info {};
    if (Platform::current().fstat(fd, info) == 0 && (info.st_mode & S_IRWXG) != 0 &&
        Platform::current().changeMode(fd, info.st_mode & 07777 & ~static_cast<mode_t>(S_IRWXG)) != 0) {
        // A file system without permissions keeps none to clear.
    }
}

} // namespace Common
