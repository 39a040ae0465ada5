// The one seam between the program and the kernel.
//
// Everything that touches a device node, an ioctl, the physical-memory map,
// the dynamic loader, or the clock used for retries and time-outs goes
// through Platform::current(). The absolute kernel paths (/sys, /proc, /dev,
// /etc, /var/log, /var/lock, /tmp, /usr/share) are placed under the current
// root with Platform::path(). The shipped program links the Linux kernel
// (root ""); the test suite links a simulated one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <semaphore.h>
#include <string>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <termios.h>
#include <sys/types.h>
#include <vector>

namespace Platform {

// A shared library loaded through the kernel seam; unloaded when destroyed.
class SharedLibrary {
public:
    virtual ~SharedLibrary() = default;
    // The address of an exported symbol, null when the library has none.
    virtual void* symbol(const std::string& name) = 0;
};

class Kernel {
public:
    virtual ~Kernel() = default;

    // The folder every absolute kernel path is placed under ("" on Linux).
    virtual const std::string& root() const = 0;

    // Device-node and file I/O. Paths are full paths, already placed under
    // the root with path(). Results and errno follow the POSIX calls.
    virtual int open(const std::string& path, int flags, mode_t mode = 0) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t length) = 0;
    virtual ssize_t write(int fd, const void* buffer, size_t length) = 0;
    virtual ssize_t pread(int fd, void* buffer, size_t length, off_t offset) = 0;
    virtual ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) = 0;
    virtual int mknod(const std::string& path, mode_t mode, dev_t device) = 0;
    virtual int unlink(const std::string& path) = 0;
    virtual int stat(const std::string& path, struct stat& info) = 0;
    virtual int lstat(const std::string& path, struct stat& info) = 0;
    // The node an open descriptor refers to (fstat).
    virtual int fstat(int fd, struct stat& info);
    // Whether the process may use the file at `path` in the ways `mode`
    // names (access: R_OK, W_OK, X_OK or F_OK): 0, or -1 with errno.
    virtual int access(const std::string& path, int mode);
    // Takes or gives up an advisory lock on the whole open file `fd`, as
    // flock does (LOCK_SH, LOCK_EX or LOCK_UN, with LOCK_NB not to wait):
    // 0, or -1 with errno. The lock goes with the open file: closing it
    // gives the lock up.
    virtual int lockFile(int fd, int operation);
    // Opens anew, with `flags`, the very file the open descriptor `fd`
    // refers to (one opened with O_PATH, say) without looking a name up
    // again, so that what was checked through `fd` is what is opened: a
    // descriptor, or -1 with errno.
    virtual int reopen(int fd, int flags);
    // The full path the kernel names the file of the open descriptor `fd`
    // by: its own name in its own folder, every symbolic link on the way
    // resolved. Empty (errno set) when it cannot tell, or when the file has
    // no name any more.
    virtual std::string openedPath(int fd);

    // The calls on a name within a folder held open (`folder`: a
    // descriptor of it, O_PATH is enough), so that a writer that found a
    // file acts in the very folder it found it in, whatever becomes of the
    // names on the way: openat, fstatat, renameat (within the one folder),
    // unlinkat. Results and errno follow the POSIX calls.
    virtual int openAt(int folder, const std::string& name, int flags, mode_t mode = 0);
    virtual int statAt(int folder, const std::string& name, struct stat& info, int flags);
    virtual int renameAt(int folder, const std::string& from, const std::string& to);
    virtual int unlinkAt(int folder, const std::string& name);
    // The owner and group (-1 keeps one), and the permissions, of an open
    // file (fchown, fchmod).
    virtual int changeOwner(int fd, uid_t owner, gid_t group);
    virtual int changeMode(int fd, mode_t mode);

    // Copies `length` bytes of physical memory at `address` (a read-only
    // map of /dev/mem). False when the memory cannot be mapped.
    virtual bool readPhysicalMemory(uint64_t address, void* buffer, size_t length) = 0;

    // True when the shared library at `path` can be loaded.
    virtual bool sharedLibraryPresent(const std::string& path) = 0;
    // Loads the shared library at `path` with every symbol resolved at
    // once; null when it cannot be loaded (and on a kernel without a
    // loader).
    virtual std::unique_ptr<SharedLibrary> loadSharedLibrary(const std::string& path);
    // The target of the symbolic link at `path` (such as a library's
    // versioned file name), at most `limit` characters; empty when `path`
    // is no link.
    virtual std::string readLink(const std::string& path, std::size_t limit);

    // Suspends the calling thread.
    virtual void sleepMicroseconds(uint64_t microseconds) = 0;
    // A clock that only moves forward, for time-outs and retries.
    virtual uint64_t monotonicMicroseconds() = 0;
    // Seconds since the epoch, for time stamps.
    virtual std::time_t wallClock() = 0;
    // Processor time used by the process, in clock() units.
    virtual std::clock_t processorClock() = 0;
    // The time of day to the microsecond and the kernel's time-zone record
    // (gettimeofday), for the sub-second part of trace time stamps: 0, or -1
    // with errno.
    virtual int timeOfDay(struct timeval& now, struct timezone& zone);

    // Starts a thread with default attributes running entry(argument) and
    // stores its identity in `thread`. 0, or the error number of
    // pthread_create (then `thread` is not set).
    virtual int startThread(pthread_t& thread, void* (*entry)(void*), void* argument);

    // The effective user of the process (0 is the administrator).
    virtual uid_t effectiveUserId();

    // Writes the file systems' buffered data out to their disks (sync).
    virtual void sync();

    // Fills `length` bytes from the operating system's cryptographically
    // secure random source (getrandom). False when it cannot deliver all
    // of them; the buffer is then zeroed.
    virtual bool secureRandom(void* buffer, std::size_t length);

    // Folders, by full path or by name within a folder held open
    // (`folder`: a descriptor of it, O_PATH is enough): made with `mode`
    // before the umask (mkdir, mkdirat), and removed when empty (rmdir,
    // unlinkat with AT_REMOVEDIR). Results and errno follow the POSIX calls.
    virtual int makeFolder(const std::string& path, mode_t mode);
    virtual int makeFolderAt(int folder, const std::string& name, mode_t mode);
    virtual int removeFolder(const std::string& path);
    virtual int removeFolderAt(int folder, const std::string& name);
    // The names of the entries of the folder held open as `folder` (O_PATH
    // is enough), without "." and "..", in the order the folder lists them:
    // 0, or -1 with errno (ENOTDIR for a descriptor of no folder).
    virtual int folderEntries(int folder, std::vector<std::string>& names);

    // An open file cut (or grown) to `length` bytes (ftruncate), and its
    // offset moved (lseek: the new offset, or -1 with errno).
    virtual int truncate(int fd, off_t length);
    virtual off_t seek(int fd, off_t offset, int whence);
    // Makes the reads of the open file `fd` wait for data again, as on a
    // file opened without O_NONBLOCK (fcntl F_SETFL): 0, or -1 with errno.
    virtual int waitForData(int fd);
    // A record lock on part of an open file (fcntl with F_SETLK, F_SETLKW
    // or F_GETLK and `record`): 0, or -1 with errno.
    virtual int lockRecord(int fd, int command, struct flock& record);

    // The process's limit on the size of the files it writes (the soft
    // RLIMIT_FSIZE) in bytes; false when it has none.
    virtual bool fileSizeLimit(uint64_t& bytes);
    // The process's own id (getpid), and the calling thread's (gettid).
    virtual pid_t processId();
    virtual pid_t threadId();
    // Sends `signal` to the process itself (kill on its own id), as its
    // handlers do to end by the default action; safe in a signal handler.
    virtual int raiseSignal(int signal);
    // Gives `signal` the handler `handler` (or SIG_DFL, SIG_IGN) with no
    // signal held while it runs (sigaction): 0, or -1 with errno; safe in a
    // signal handler.
    virtual int setSignalHandler(int signal, void (*handler)(int));
    // The user the kernel makes the process's new files as, and whose
    // files they are (the effective user on Linux; a simulated tree of
    // real files is the real process's whoever the simulated process runs
    // as).
    virtual uid_t fileOwnerId();

    // System V semaphores: the key of a file and project (ftok), a set of
    // `count` semaphores (semget), one's value set (semctl SETVAL), and
    // operations on the set (semop). Results and errno follow the calls.
    virtual key_t ipcKey(const std::string& path, int project);
    virtual int semaphoreSet(key_t key, int count, int flags);
    virtual int setSemaphoreValue(int set, int index, int value);
    virtual int changeSemaphores(int set, struct sembuf* operations, std::size_t count);
    // Named POSIX semaphores: opened or made (sem_open with a mode and a
    // first value; SEM_FAILED with errno), closed, and their names removed.
    virtual sem_t* openNamedSemaphore(const std::string& name, int flags, mode_t mode = 0, unsigned value = 0);
    virtual int closeNamedSemaphore(sem_t* semaphore);
    virtual int removeNamedSemaphore(const std::string& name);

    // The terminal settings of `fd` (tcgetattr, false for no terminal),
    // and new ones in force at once (tcsetattr with TCSANOW).
    virtual bool terminalSettings(int fd, struct termios& settings);
    virtual bool setTerminalSettings(int fd, const struct termios& settings);
    // Whether `fd` is a terminal (isatty).
    virtual bool isTerminal(int fd);

    // Logs and the files put in their place: an extended attribute of an
    // open file (its access list, "system.posix_acl_access"), and a lock
    // another open file may hold for a while.
    // The attribute `name` of the open file `fd` (fgetxattr) into `value`:
    // 0, or -1 with errno (ENODATA when the file has none, ENOTSUP on a
    // file system without them).
    virtual int fileAttribute(int fd, const std::string& name, std::string& value);
    // Sets it (fsetxattr): 0, or -1 with errno.
    virtual int setFileAttribute(int fd, const std::string& name, const std::string& value);
    // Removes it (fremovexattr): 0, or -1 with errno (ENODATA for none).
    virtual int removeFileAttribute(int fd, const std::string& name);
    // lockFile, but waiting at most `microseconds` of real time for a lock
    // another open file holds: 0, or -1 with errno (EWOULDBLOCK once the
    // wait is over). The wait is the real one of the other holder, which
    // is no simulated process, so it is never a simulated clock's.
    virtual int lockFileWithin(int fd, int operation, uint64_t microseconds);
    // An open-file record lock of the whole of `fd` (F_OFD_SETLK: F_WRLCK,
    // F_RDLCK or F_UNLCK as `type`), a lock of another kind than
    // lockFile's, which a holder of that one does not hold: waits at most
    // `microseconds` of real time as lockFileWithin does; 0, or -1 with
    // errno (EWOULDBLOCK once the wait is over). The lock goes with the
    // open file, as lockFile's does.
    virtual int lockRecordsWithin(int fd, short type, uint64_t microseconds);

    // --- Names resolved without /proc. A kernel without procfs mounted
    // (or whose /proc is another pid namespace's, as in a container) has
    // no links to the process's descriptors: reopen() and openedPath() of
    // a regular file then fail with ENOENT (openedPath() of a folder still
    // answers, found by climbing its parents), while these still answer.
    //
    // The absolute path `path` names, every symbolic link, "." and ".."
    // on the way resolved (realpath): empty, errno set, when a part of it
    // is missing or cannot be read.
    virtual std::string realPath(const std::string& path);

    // --- The host's own name, which the firmware API stamps on what it
    // hands the adapters (the report's clock is wallClock above, its
    // files the calls above).
    // The host's name (gethostname): 0, or -1 with errno (`name` is then
    // left empty).
    virtual int hostName(std::string& name);
};

// The kernel this program runs on. Defined once per executable: the shipped
// program links the Linux definition, the tests the simulated one.
Kernel& current();

// An absolute kernel path ("/sys/bus/pci/devices") placed under the root.
std::string path(const std::string& absolute);
// The absolute kernel path a path placed under the root stands for: the
// root taken off its front ("/sys/bus/pci/devices" back from path()), so
// that what is made of a kernel path is the same wherever the root is;
// any other path as it is.
std::string unrooted(const std::string& placed);

// Milliseconds as a thread sleep through the current kernel.
void sleepMilliseconds(unsigned int milliseconds);

// Lets a write that meets the process's file-size limit fail with EFBIG,
// as one on a full disk fails, in place of the signal that would end the
// process (SIGXFSZ is ignored from here on). Called once at start-up.
void keepFileSizeLimitFromEndingTheProcess();

} // namespace Platform
