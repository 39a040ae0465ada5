#include "platform/Kernel.h"

namespace Platform {

std::string path(const std::string& absolute)
{
    const std::string& base = current().root();
    if (base.empty())
        return absolute;
    // Made in one piece: every device-node open and file test of a command
    // passes through here.
    const bool rooted = !absolute.empty() && absolute[0] == '/';
    std::string full;
    full.reserve(base.size() + (rooted ? 0 : 1) + absolute.size());
    full += base;
    if (!rooted)
        full += '/';
    full += absolute;
    return full;
}

void sleepMilliseconds(unsigned int milliseconds)
{
    current().sleepMicroseconds(static_cast<uint64_t>(milliseconds) * 1000u);
}

} // namespace Platform
