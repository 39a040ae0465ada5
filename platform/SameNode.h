// Whether two stat answers describe the same file system node: the same
// device and inode.
#pragma once

#include <sys/stat.h>

namespace Platform {

inline bool sameNode(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace Platform
