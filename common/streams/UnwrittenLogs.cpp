#include "common/streams/UnwrittenLogs.h"

#include "common/streams/LogLock.h"
#include "common/streams/NamedFile.h"
#include "platform/ShownPath.h"

#include <cstdio>
#include <set>

namespace {

std::set<std::string>& failedLogs()
{
    static std::set<std::string> logs;
    return logs;
}

// The logs this run added a line to.
std::set<std::string>& writtenLogs()
{
    static std::set<std::string> logs;
    return logs;
}

} // namespace

namespace Common {

bool firstFailureOf(const std::string& path)
{
    return failedLogs().insert(path).second;
}

void noteLogWritten(const std::string& path)
{
    writtenLogs().insert(path);
}

void sayLogUnwritten(const std::string& path, int error)
{
    if (!firstFailureOf(path))
        return;
    // Where lines of this run went in before, the log holds them.
    const char* left = writtenLogs().count(path) != 0 ? "it keeps the lines this run added before it"
                                                       : "it is left as it was";
    std::fprintf(stderr, "The log file %s could not be written: %s; %s.\n", Platform::shownPath(path).c_str(),
                 writtenFileErrorText(error).c_str(), left);
}

void forgetUnwrittenLogs()
{
    failedLogs().clear();
    writtenLogs().clear();
    forgetHeldLogs();
}

} // namespace Common
