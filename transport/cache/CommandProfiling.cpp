/*
 * Turns a command's timer into a log line, doing nothing while the process-wide profiling flag is
 * off. The overload with a code builds a name and hands it to the string overload, which formats
 * the seconds and writes the line.
 */
#include "transport/cache/CommandProfiling.h"

#include "common/streams/DebugLogger.h"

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

void logCommandTime(const Common::Synchronization::Timer& timer, int mask, const std::string& what)
{
    if (!Interface::CommandMod::profilingEnabled())
        return;
    const std::string seconds = commandTimeText(timer);
    Common::DebugLogger::Log(mask, "%s took %s seconds", what.c_str(), seconds.c_str());
}

void logCommandTime(const Common::Synchronization::Timer& timer, int mask, const char* what, unsigned code)
{
    if (!Interface::CommandMod::profilingEnabled())
        return;
    char text[48];
    // Only the low byte is shown, so 0x112 prints as 0x12; a name too long for the buffer is cut
    // short.
    std::snprintf(text, sizeof text, "%s 0x%02X", what, code & 0xFF);
    logCommandTime(timer, mask, text);
}
