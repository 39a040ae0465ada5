// The lock a run takes on a log while it adds to it (the event and error
// logs, the play log, the saved configuration's log, the console log), so
// that runs at once keep every line. The lock is advisory, and any process
// that may read the log may take it too and keep it: the wait for it is
// bounded, far beyond what one run's write of an entry takes, and a log
// still held after it is left unwritten (and named once, see
// UnwrittenLogs.h) while the run goes on with its command.
#pragma once

#include <cstdint>
#include <string>

namespace Common {

// Ten seconds: one entry's write holds the lock for milliseconds.
constexpr uint64_t LogLockWaitMicroseconds = 10000000;

// Takes the exclusive lock of the open log `fd` (named `path`). True when
// it is held now, or when the file system keeps no locks (the log is then
// written unlocked); false (errno EWOULDBLOCK) when another process held
// it through the whole wait. A log whose wait ran out once in the run is
// tried once, without waiting, from then on.
bool lockLog(int fd, const std::string& path);

// A new run: every log is waited for again.
void forgetHeldLogs();

} // namespace Common
