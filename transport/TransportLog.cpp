#include "transport/TransportLog.h"

#include <cstdarg>
#include <cstdio>

#if __has_include("common/DebugLogger.h")
#include "common/DebugLogger.h"
#define VELDRAN_TRANSPORT_HAS_LOGGER 1
#endif

namespace Core {
namespace SysMod {

bool transportLogActive()
{
#ifdef VELDRAN_TRANSPORT_HAS_LOGGER
    return Common::DebugLogger::QueryIsLoggable();
#else
    return false;
#endif
}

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

void transportLogText(int mask, const char* text)
{
#ifdef VELDRAN_TRANSPORT_HAS_LOGGER
    Common::DebugLogger::LogMessage(mask, text, true, true);
#else
    (void)mask;
    (void)text;
#endif
}

void transportLogBytes(int mask, const unsigned char* data, std::size_t length)
{
#ifdef VELDRAN_TRANSPORT_HAS_LOGGER
    Common::DebugLogger::LogDataBuffer(mask, const_cast<unsigned char*>(data), static_cast<int>(length));
#else
    (void)mask;
    (void)data;
    (void)length;
#endif
}

} // namespace SysMod
} // namespace Core
