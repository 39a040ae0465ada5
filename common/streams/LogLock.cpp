#include "common/streams/LogLock.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <set>
#include <sys/file.h>

namespace {

// The logs another process held through a whole wait in this run.
std::set<std::string>& heldLogs()
{
    static std::set<std::string> logs;
    return logs;
}

} // namespace

namespace Common {

bool lockLog(int fd, const std::string& path)
{
    const bool heldBefore = heldLogs().count(path) != 0;
    const int locked = Platform::current().lockFileWithin(fd, LOCK_EX, heldBefore ? 0 : LogLockWaitMicroseconds);
    if (locked == 0 || errno != EWOULDBLOCK)
        return true;
    heldLogs().insert(path);
    errno = EWOULDBLOCK;
    return false;
}

void forgetHeldLogs()
{
    heldLogs().clear();
}

} // namespace Common
