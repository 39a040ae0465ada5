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

void AccessList::giveTo(int fd, mode_t mode) const
{
    // A file without a list has none: one it took from its folder's
    // default goes before the mode (the old file's) is its access.
    if (kind_ == Kind::None) {
        if (Platform::current().removeFileAttribute(fd, AccessAttribute) != 0) {
            // None there (ENODATA), or none kept by the file system.
        }
    } else if (kind_ != Kind::Read || Platform::current().setFileAttribute(fd, AccessAttribute, list_) != 0) {
        // A list that is not known, or that the file cannot take: the file
        // is opened to its owner alone, so that nobody the old list may
        // have kept out (a member of its group, or a user it named, whom
        // the others' bits would let in) reads it.
        mode &= ~static_cast<mode_t>(S_IRWXG | S_IRWXO);
    }
    // Under the list given the group's bits are its mask, as they were on
    // the old file.
    if (Platform::current().changeMode(fd, mode & 0777) != 0) {
        // A file system without permissions (or one that refuses them)
        // keeps the mode the file was made with.
    }
}

} // namespace Common
