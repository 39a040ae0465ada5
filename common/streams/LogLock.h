// The lock a run takes on a log while it adds to it (the event and error
// logs, the play log, the saved configuration's log, the console log, the
// debug files), so that runs at once keep every line.
//
// The runs of the program do not lock the log itself, which anyone who may
// read it can lock too and keep: they lock a file of their own beside it,
// "<name>.lock" in the folder the log was named in (beside a link at that
// name, never beside the file it leads to), made exclusively (never
// through a link) with the log's owner and group and no permission for
// anyone who may not write the log. A user who may only read a log can
// then neither delay a run nor keep its line out. Where that file cannot
// be had (a folder the run may not write in, a name taken by something
// that is no regular file or by a file of another owner than the log's, a
// lock file the run may not open) the log itself is locked. Either wait is
// bounded, one wait a log a run however often the log is taken, far
// beyond what one run's write of an entry takes. Where the log itself is
// locked, and past that wait, the runs keep one another out with a second
// lock of another kind as well, a record lock of the whole log, which
// those holding the first do not hold by holding it: runs that another
// user's lock has kept waiting do not then write at once. A log still held
// after both waits is written unlocked, as a program that takes no lock
// writes it, and the run goes on with its command.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace Common {

// Ten seconds: one entry's write holds the lock for milliseconds.
constexpr uint64_t LogLockWaitMicroseconds = 10000000;
// The record lock's own wait, a log a run: it is held by runs of the
// program only for their writes, unless another process keeps it too.
constexpr uint64_t LogRecordLockWaitMicroseconds = 3000000;

// What a log's lock file is named beside the log `name`.
std::string logLockName(const std::string& name);

class LogLock {
public:
    LogLock() = default;
    ~LogLock() { forget(); }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    // Takes the exclusive lock of the open log `fd` (named `path`). True
    // when it is held now, or when the file system keeps no locks (the log
    // is then written unlocked); false (errno EWOULDBLOCK) when another
    // process held it through what is left of the run's wait for `path`,
    // and the caller writes it unlocked. The time waited is the run's: each
    // take of the same log waits only for what the takes before left of
    // the bound, and one whose wait ran out is tried once, without waiting,
    // from then on. The lock file found is kept open for the next take of
    // the same log. Where the log itself is locked, or the lock was not
    // had, the record lock of `fd` (one opened for writing) is taken too,
    // in a wait of its own; true as well when only that one is held.
    bool take(int fd, const std::string& path);
    // Gives the lock up; the lock file stays open for the next take. Called
    // before the log's descriptor is closed.
    void release();
    // Gives the lock up and closes the lock file.
    void forget();

private:
    // Opens the lock file of the log `fd` (found as `path`), or -1 when
    // the log itself is to be locked. `named`: false when `path` no longer
    // leads to it (another file took the name), and nothing is locked.
    static int openLockFile(int fd, const std::string& path, bool& named);
    // The record lock of the log `fd`, waited for in what is left of the
    // run's wait for it: true when held now.
    bool takeRecords(int fd, const std::string& path);

    int logFd_ = -1;  // the log the lock file was found for
    dev_t logDevice_ = 0;
    ino_t logInode_ = 0;
    int lockFd_ = -1; // its lock file, -1 when the log itself is locked
    int heldFd_ = -1; // the descriptor locked now, -1 when none
    int recordFd_ = -1; // the log whose record lock is held now, -1 when none
    bool named_ = false; // the log still had its name when found
};

// A new run: every log is waited for again.
void forgetHeldLogs();

} // namespace Common
