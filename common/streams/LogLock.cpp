#include "common/streams/LogLock.h"

#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"
#include "platform/RealClock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>

namespace {

// The real time each log was waited for in this run, in microseconds.
std::map<std::string, uint64_t>& waitedFor()
{
    static std::map<std::string, uint64_t> logs;
    return logs;
}

// The same for each log's record lock.
std::map<std::string, uint64_t>& waitedForRecords()
{
    static std::map<std::string, uint64_t> logs;
    return logs;
}

// Waits for a lock in what is left of `bound` for it (`waited` so far,
// counted on): the kernel's answer, errno kept.
template <typename Take>
int takenWithin(uint64_t& waited, uint64_t bound, Take take)
{
    const uint64_t left = waited >= bound ? 0 : bound - waited;
    const uint64_t start = Platform::realMicroseconds();
    const int taken = take(left);
    const int failure = errno;
    waited = std::min(bound, waited + (Platform::realMicroseconds() - start));
    if (taken != 0 && failure == EWOULDBLOCK)
        waited = bound;
    errno = failure;
    return taken;
}

// Tries to make or open the lock file a few times when another run makes
// or removes one at the same moment.
constexpr int LockFileTries = 4;

// The permissions of a new lock file: its owner's, and reading (all a
// lock needs) for the group and for others only where they may write the
// log as well.
mode_t lockFileMode(const struct stat& log)
{
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((log.st_mode & S_IWGRP) != 0)
        mode |= S_IRGRP;
    if ((log.st_mode & S_IWOTH) != 0)
        mode |= S_IROTH;
    return mode;
}

// The lock file beside the log `name` in `folder`: the one there (a
// regular file of the log's owner only, never through a link), or one
// made now, exclusively, that stands for the log (its owner, group, and no
// access for anyone who may not write the log). -1 when there is none to
// be had: a lock file of another owner (one a user who may write in the
// folder put there, say) is never taken, and one made here that could not
// be given to the log's owner is removed again.
int lockFileIn(int folder, const std::string& name, const struct stat& log)
{
    const std::string lockName = Common::logLockName(name);
    for (int tries = 0; tries < LockFileTries; ++tries) {
        int fd = Platform::current().openAt(folder, lockName,
                                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        bool made = false;
        if (fd < 0 && errno == ENOENT) {
            // Made with no permission beyond its owner's; those it stands
            // for are given before anyone else could open it.
            fd = Platform::current().openAt(folder, lockName,
                                            O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue; // made by another run just now: open that one
            made = fd >= 0;
        }
        if (fd < 0)
            return -1;
        struct stat info {};
        if (Platform::current().fstat(fd, info) != 0 || !S_ISREG(info.st_mode) ||
            (!made && info.st_uid != log.st_uid)) {
            Platform::current().close(fd);
            return -1;
        }
        if (made) {
            if ((info.st_uid != log.st_uid || info.st_gid != log.st_gid) &&
                Platform::current().changeOwner(fd, log.st_uid, log.st_gid) != 0 && info.st_gid != log.st_gid &&
                Platform::current().changeOwner(fd, static_cast<uid_t>(-1), log.st_gid) != 0) {
                // Not a member of the log's group: the lock file keeps the
                // writer's, and the group's bit is not given.
            }
            if (Platform::current().changeMode(fd, lockFileMode(log)) != 0) {
                // A file system without permissions keeps the mode made.
            }
            // Not the log's owner's: no other run would take it.
            if (Platform::current().fstat(fd, info) != 0 || info.st_uid != log.st_uid) {
                struct stat there {};
                if (Platform::current().statAt(folder, lockName, there, AT_SYMLINK_NOFOLLOW) == 0 &&
                    there.st_dev == info.st_dev && there.st_ino == info.st_ino)
                    Platform::current().unlinkAt(folder, lockName);
                Platform::current().close(fd);
                return -1;
            }
        }
        return fd;
    }
    return -1;
}

} // namespace

namespace Common {

std::string logLockName(const std::string& name)
{
    return name + ".lock";
}

int LogLock::openLockFile(int fd, const std::string& path, bool& named)
{
    named = false;
    struct stat log {};
    if (Platform::current().fstat(fd, log) != 0)
        return -1;
    // The folder the log was named in, as given: a name that is a link
    // has its lock beside the link, never beside the file it leads to.
    std::string name;
    const int folder = openFolderOf(path, name);
    if (folder < 0)
        return -1;
    struct stat there {};
    int lockFd = -1;
    named = Platform::current().statAt(folder, name, there, 0) == 0 && there.st_dev == log.st_dev &&
            there.st_ino == log.st_ino && S_ISREG(there.st_mode);
    if (named)
        lockFd = lockFileIn(folder, name, log);
    Platform::current().close(folder);
    return lockFd;
}

bool LogLock::take(int fd, const std::string& path)
{
    release();
    struct stat log {};
    const bool known = Platform::current().fstat(fd, log) == 0;
    if (fd != logFd_ || !known || log.st_dev != logDevice_ || log.st_ino != logInode_) {
        forget();
        logFd_ = fd;
        logDevice_ = known ? log.st_dev : 0;
        logInode_ = known ? log.st_ino : 0;
        named_ = false;
        lockFd_ = known ? openLockFile(fd, path, named_) : -1;
    }
    // A log another run has put a new file in the place of since has no
    // lines to keep: its writer finds the name taken and opens the new
    // one (nor is a lock another process holds on the old one waited for).
    if (!named_)
        return true;
    const int locked = lockFd_ >= 0 ? lockFd_ : fd;
    // One wait a run, however often the log is taken (another file put in
    // its name while this one waited is waited for in what is left).
    const int taken = takenWithin(waitedFor()[path], LogLockWaitMicroseconds, [&](uint64_t left) {
        return Platform::current().lockFileWithin(locked, LOCK_EX, left);
    });
    const int failure = errno;
    if (taken != 0 && failure != EWOULDBLOCK)
        return true; // a file system that keeps no locks
    if (taken == 0)
        heldFd_ = locked;
    // A lock of the runs' own file is theirs alone; the log itself, or a
    // lock not had, another process may hold as well.
    if (taken == 0 && lockFd_ >= 0)
        return true;
    if (takeRecords(fd, path) || taken == 0)
        return true;
    errno = EWOULDBLOCK;
    return false;
}

bool LogLock::takeRecords(int fd, const std::string& path)
{
    const int taken = takenWithin(waitedForRecords()[path], LogRecordLockWaitMicroseconds, [&](uint64_t left) {
        return Platform::current().lockRecordsWithin(fd, F_WRLCK, left);
    });
    if (taken == 0)
        recordFd_ = fd;
    return taken == 0;
}

void LogLock::release()
{
    if (heldFd_ >= 0)
        Platform::current().lockFile(heldFd_, LOCK_UN);
    heldFd_ = -1;
    if (recordFd_ >= 0)
        (void)Platform::current().lockRecordsWithin(recordFd_, F_UNLCK, 0);
    recordFd_ = -1;
}

void LogLock::forget()
{
    release();
    if (lockFd_ >= 0)
        Platform::current().close(lockFd_);
    lockFd_ = -1;
    logFd_ = -1;
    logDevice_ = 0;
    logInode_ = 0;
    named_ = false;
}

void forgetHeldLogs()
{
    waitedFor().clear();
    waitedForRecords().clear();
}

} // namespace Common
