#include "platform/Kernel.h"

#include <cerrno>
#include <sys/xattr.h>

namespace Platform {

// The attributes of real files, on Linux and in the simulated tree alike.
int Kernel::fileAttribute(int fd, const std::string& name, std::string& value)
{
    value.clear();
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return -1;
        std::string read(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), size == 0 ? nullptr : &read[0], read.size());
        if (got >= 0) {
            read.resize(static_cast<std::size_t>(got));
            value = read;
            return 0;
        }
        // Grown between the two calls: asked again.
        if (errno != ERANGE)
            return -1;
    }
    errno = ERANGE;
    return -1;
}

int Kernel::setFileAttribute(int fd, const std::string& name, const std::string& value)
{
    return ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
}

int Kernel::removeFileAttribute(int fd, const std::string& name)
{
    return ::fremovexattr(fd, name.c_str());
}

} // namespace Platform
