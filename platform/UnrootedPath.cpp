#include "platform/Kernel.h"

namespace Platform {

std::string unrooted(const std::string& placed)
{
    const std::string& base = current().root();
    if (base.empty() || placed.compare(0, base.size(), base) != 0)
        return placed;
    // Only the root as a whole folder: "/tmp/root" does not take the front
    // off "/tmp/rootless/sys".
    if (placed.size() == base.size())
        return "/";
    if (placed[base.size()] != '/')
        return placed;
    return placed.substr(base.size());
}

} // namespace Platform
