#include "common/streams/OutputStreamToLog.h"

#include "common/streams/DebugLogger.h"

#include <string>

namespace Common {

void OutputStreamToLog::Accept(const char* data, const unsigned long& length)
{
    // A log stream registered with the log itself would feed its own lines
    // back for ever: a line that arrives while one is being written is
    // dropped.
    static thread_local bool writing = false;
    if (data == nullptr || writing)
        return;
    writing = true;
    const std::string text(data, length);
    DebugLogger::LogCommand("%s", text.c_str());
    writing = false;
}

} // namespace Common
