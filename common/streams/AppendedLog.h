// A log a command appends lines to as it goes (the play log, the saved
// configuration's log), opened by the rule every writer of a user's name
// follows (see NamedFileWriting.h). Each line goes to the file whole or
// not at all: what the file took of a line it could not take whole (a
// full disk, the file-size limit) is cut back, so that the log never ends
// mid-line. A line that could not be added names the log once a run on
// standard error (see UnwrittenLogs.h); the command goes on as it would.
//
//     Common::AppendedLog log;
//     if (!log.open(path)) report(path, log.error());
//     log.addFormatted("%s   %s.\n", stamp, text);
#pragma once

#include "common/streams/LogLock.h"
#include "common/streams/NamedFile.h"

#include <cerrno>
#include <string>
#include <sys/types.h>

namespace Common {

class AppendedLog {
public:
    AppendedLog() = default;
    ~AppendedLog() { close(); }
    AppendedLog(const AppendedLog&) = delete;
    AppendedLog& operator=(const AppendedLog&) = delete;

    // Opens `path` to append to (made when missing), closing a log open
    // before; false when it cannot be opened (error() says why).
    bool open(const std::string& path);
    // The same with `links` the rule for a link at the name (Refused: a
    // name of the program's own, ELOOP for a link).
    bool open(const std::string& path, NamedFile::Links links);
    // Opens a log of the program's own name (a console log, say) the same
    // way, but as ProgramFileWriting.h opens one: a link at the name is
    // refused (ELOOP), a file made for it has mode 0600. Messages name it
    // `shown` (where the user finds it).
    bool openProgramLog(const std::string& path, const std::string& shown);
    bool isOpen() const { return fd_ >= 0; }
    // Why the log did not open, as an errno (ENOENT before any open).
    int error() const { return error_; }
    // Appends `line` whole; false when the log is closed or could not take
    // it (then left without it, and named once, see UnwrittenLogs.h).
    bool add(const std::string& line);
    // add() of the text printf makes of `form` and the values after it.
    bool addFormatted(const char* form, ...) __attribute__((format(printf, 2, 3)));
    void close();
    // The log opened again for reading through its descriptor (never by
    // its name again), or -1 with errno.
    int reopenForReading() const;

private:
    bool openAs(const std::string& path, const std::string& shown, mode_t mode, NamedFile::Links links);

    std::string path_;
    std::string shown_; // the name messages give it
    int fd_ = -1;
    int error_ = ENOENT;
    LogLock lock_;
};

} // namespace Common
