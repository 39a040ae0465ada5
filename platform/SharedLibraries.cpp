#include "platform/Kernel.h"

namespace Platform {

// A kernel that knows no loader loads nothing and reads no links.
std::unique_ptr<SharedLibrary> Kernel::loadSharedLibrary(const std::string& path)
{
    (void)path;
    return nullptr;
}

std::string Kernel::readLink(const std::string& path, std::size_t limit)
{
    (void)path;
    (void)limit;
    return std::string();
}

} // namespace Platform
