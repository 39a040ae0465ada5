#include "platform/Kernel.h"

namespace Platform {

std::string path(const std::string& absolute)
{
    const std::string& base = current().root();
    if (base.empty())
        return absolute;
    if (!absolute.empty() && absolute[0] == '/')
        return base + absolute;
    return base + "/" + absolute;
}

void sleepMilliseconds(unsigned int milliseconds)
{
    current().sleepMicroseconds(static_cast<uint64_t>(milliseconds) * 1000u);
}

} // namespace Platform
