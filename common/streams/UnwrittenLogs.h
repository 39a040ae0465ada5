// The logs a run could not write, each named once on standard error,
// whichever of the writers that share a log (the event and error logs'
// writer, the play log's three) met the failure first.
#pragma once

#include <string>

namespace Common {

// True the first time `path` is given in the run: its failure is said
// then, and not again.
bool firstFailureOf(const std::string& path);

// "The log file <path> could not be written: <reason>; it is left as it
// was.", once a run on standard error.
void sayLogUnwritten(const std::string& path, int error);

// A new run: every log may be named again (and is waited for again, see
// LogLock.h).
void forgetUnwrittenLogs();

} // namespace Common
