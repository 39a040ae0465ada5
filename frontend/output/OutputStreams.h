// The four destinations of the front end (standard output, standard error,
// the event log, the error log), the entry counter and roll-over of the two
// logs, and the stream of the configuration printers.
#pragma once

#include <cstdio>
#include <string>

enum EnumOutputStream {
    QELM_STDOUT = 2,
    QELM_STDERR = 3,
    QELM_EVENTLOG = 4,
    QELM_ERRORLOG = 5,
    QELM_STDOUT_EVENTLOG = 6,
    QELM_STDERR_ERRORLOG = 7,
    QELM_ALL = 8,
};

// Writes `text` (as data, with a line end) to the stream's destinations.
// 1 when every log the stream needs was written, 2 when one was not: one
// that could not be opened is named on the stream's side (standard output
// for the event log, standard error for the error log) every time, one
// that could not be written whole is said once a run on standard error.
int qelmprintf(int stream, const std::string& text);

// One entry (time stamp, at most 373 characters of the text, line end).
std::string logEntry(const std::string& text);

// The 26-character time stamp of an entry; `buffer` holds 27 characters.
char* getTime(char* buffer);

// The log files as the settings name them.
std::string eventLogPath();
std::string errorLogPath();
// The backup name of a log: the file name cut at its last "." (or whole),
// then ".bak".
std::string backupLogPath(const std::string& path);

enum class LogCheck {
    Ready,     // counted (or started afresh, or rolled over) with the entry
    Refused,   // a user-named file that is not a counter log, or a file larger than LogSizeLimit: left alone
    Unopened,  // no regular file, there but unreadable, or none could be made beside it nor it rewritten
    Unwritten, // not written whole: as it was
    Damaged,   // rewritten in place (its folder takes no new file) and cut midway
};
// Advances the entry counter of the log at `path`, or rolls the log over
// at 2500 entries, and adds `entry` (nothing when empty). The log is
// locked from its read until its new text is in place, so that runs at
// once keep every entry (past the bound of the lock's wait it is written
// unlocked). The new log is written whole beside the old one, in the
// folder the log was named in, and then takes its place, so that a log
// is never cut: unless Ready (or Damaged) it is as it was, `error` holds
// the errno and `unwritten` names the file the failure is said of (the
// log, or its backup). The roll-over moves the log's own name, a link
// too, to the backup's. A log named through a link below the roll-over
// is written where the link leads, in place, as is a log whose folder
// takes no new file. `userNamed`: the file came from the command line.
// A file larger than LogSizeLimit is refused unread, whatever its name,
// unless its counter accounts for its size (logSizeLimitFor). A run that
// finds the log replaced by another run between its read and its write
// (one that another process's lock kept waiting past the bound writes
// unlocked) reads it again and writes again.
LogCheck checkLogSize(const std::string& path, bool userNamed, const std::string& entry, int& error,
                      std::string& unwritten);

// Opens `path` for reading and writing (created or emptied) as CONFIGOUT;
// null (and CONFIGOUT null, errno the reason) when it cannot be opened:
// a link to no file and a name that is no regular file are refused
// unopened.
FILE* setFilePointer(const char* path);

// Sets the log folder.
void setQelmLogPath();

// The entry counter log rolls over at this count.
constexpr long LogRollOverCount = 2500;
constexpr size_t LogEntryTextLimit = 373;
// The longest entry: the time stamp, the text cut to its limit, the line
// end.
constexpr size_t LogEntrySizeLimit = 26 + LogEntryTextLimit + 1;

// The digits of a count written in decimal.
constexpr size_t decimalDigits(long count)
{
    return count < 10 ? 1 : 1 + decimalDigits(count / 10);
}

// The largest log of `count` entries counted: the counter's line and as
// many of the longest entries as that count lets a log hold (one more than
// it counts).
constexpr size_t logSizeLimitFor(long count)
{
    return decimalDigits(count) + 1 + (static_cast<size_t>(count) + 1) * LogEntrySizeLimit;
}

// The largest log the program writes before its roll-over: read whole. A
// larger file is no log of the program's unless its counter accounts for
// its size (a log whose roll-over a folder at the backup's name held off),
// and is then never read whole.
constexpr size_t LogSizeLimit = logSizeLimitFor(LogRollOverCount);
