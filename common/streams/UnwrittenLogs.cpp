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

} // namespace

namespace Common {

bool firstFailureOf(const std::string& path)
{
    return failedLogs().insert(path).second;
}

void sayLogUnwritten(const std::string& path, int error)
{
    if (!firstFailureOf(path))
        return;
    std::fprintf(stderr, "The log file %s could not be written: %s; it is left as it was.\n",
                 Platform::shownPath(path).c_str(), writtenFileErrorText(error).c_str());
}

void forgetUnwrittenLogs()
{
    failedLogs().clear();
    forgetHeldLogs();
}

} // namespace Common
