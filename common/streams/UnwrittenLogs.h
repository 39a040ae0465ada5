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
// was.", once a run on standard error; for a log this run added a line to
// before (noteLogWritten), "...; it keeps the lines this run added before
// it." in place of the last words.
void sayLogUnwritten(const std::string& path, int error);

// A line went into the log `path` (named as sayLogUnwritten names it).
void noteLogWritten(const std::string& path);

// A new run: every log may be named again (and is waited for again, see
// LogLock.h).
void forgetUnwrittenLogs();

} // namespace Common
