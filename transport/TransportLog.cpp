#include "transport/TransportLog.h"

#include "common/streams/DebugLogger.h"

#include <cstdarg>
#include <cstdio>

namespace Core {
namespace SysMod {

bool transportLogActive() { return Common::DebugLogger::QueryIsLoggable(); }

void transportLog(int mask, const char* format, ...)
{
    if (!transportLogActive())
        return;
    char line[2048] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    transportLogText(mask, line);
}

void transportLogText(int mask, const char* text) { Common::DebugLogger::LogMessage(mask, text, true, true); }

void transportLogBytes(int mask, const unsigned char* data, std::size_t length)
{
    Common::DebugLogger::LogDataBuffer(mask, const_cast<unsigned char*>(data), static_cast<int>(length));
}

} // namespace SysMod
} // namespace Core
