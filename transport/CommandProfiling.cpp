#include "transport/CommandProfiling.h"

#include <cstdio>

namespace Interface {
namespace CommandMod {

bool m_enableProfiling = false;

bool profilingEnabled() { return m_enableProfiling; }

} // namespace CommandMod
} // namespace Interface

std::string commandTimeText(const Common::Synchronization::Timer& timer)
{
    char text[153] = {};
    std::snprintf(text, sizeof text, "%f", static_cast<double>(timer.elapsedSeconds()));
    return text;
}
