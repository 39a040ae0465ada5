#include "platform/Kernel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace Platform {

// The C library resolves the name a part at a time (readlink of each
// link on the way), which needs no /proc.
std::string Kernel::realPath(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return std::string();
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return std::string();
    return resolved;
}

} // namespace Platform
