// A file system that fills up: every call goes to the kernel the test
// builds on (the simulated one), except that the files opened for writing
// below one folder share `room` bytes. A write that finds the room used up
// fails with ENOSPC; one that finds less room than it carries writes what
// fits, as a nearly full disk does. In force while a Sim::KernelOverride
// of it lives:
//
//     TestSupport::FullDiskKernel full(sim.kernel(), Platform::path("/tmp/archive"), 8192);
//     Sim::KernelOverride onFullDisk(full);
#pragma once

#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>

namespace TestSupport {

// Descriptors are sorted when they are opened, and writes are charged by descriptor. open, openAt
// and reopen note which descriptors lie below the folder and which of those can write; write and
// pwrite ask take how much fits, hand that part to the base and let settle count what was really
// written; close forgets the descriptor. The other calls go to the base unchanged, so only data
// written through these two calls uses up the room.
class FullDiskKernel : public Platform::Kernel {
public:
    // The base is held by reference and must outlive this kernel. The folder is compared as plain
    // text with the start of a path, so it has to be spelled as the callers and openedPath spell
    // it, with the simulated root in front.
    FullDiskKernel(Platform::Kernel& base, std::string folder, size_t room)
        : base_(base), folder_(std::move(folder)), room_(room)
    {
    }

    // The bytes written below the folder so far.
    size_t written() const
    {
        // Even this const reader locks, because another thread may be in settle.
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }

    // Being the base's root, it lets code that tells machines apart by their root, as
    // freshFrameworkTree does, see the same machine.
    const std::string& root() const override { return base_.root(); }
    int open(const std::string& path, int flags, mode_t mode = 0) override
    {
        const int fd = base_.open(path, flags, mode);
        // A path shorter than the folder simply compares unequal, so no length check is needed.
        if (fd >= 0 && path.compare(0, folder_.size(), folder_) == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            below_.insert(fd);
            // The access mode is a value within a mask, not a set of bits: O_RDONLY is zero and
            // cannot be tested with a plain "and". A descriptor opened with O_PATH cannot write,
            // so it is kept only in below_, from where reopen can still find it.
            if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0)
                filling_.insert(fd);
        }
        return fd;
    }
    // A file below the folder opened again for writing fills it too.
    int reopen(int fd, int flags) override
    {
        const int again = base_.reopen(fd, flags);
        std::lock_guard<std::mutex> lock(mutex_);
        // Here no path is given, so the old descriptor's place in below_ decides. That is why
        // read-only descriptors are remembered too: one opened for reading and reopened with
        // O_RDWR must start to use up the room.
        if (again >= 0 && below_.count(fd) != 0) {
            below_.insert(again);
            if ((flags & O_ACCMODE) != O_RDONLY)
                filling_.insert(again);
        }
        return again;
    }
    std::string openedPath(int fd) override { return base_.openedPath(fd); }
    // A file made or opened by its name in a held folder below the folder
    // fills it as one opened by its path.
    int openAt(int folder, const std::string& name, int flags, mode_t mode = 0) override
    {
        const int fd = base_.openAt(folder, name, flags, mode);
        // The held folder's path is asked of the base rather than looked up in below_, so it does
        // not matter whether that folder was opened through this kernel.
        const std::string at = base_.openedPath(folder);
        // With the folder held as "/tmp/archive" and the name "part", "/tmp/archive/part" is
        // compared. When the base knows no path for the folder, the file is not counted.
        if (fd >= 0 && !at.empty() && (at + "/" + name).compare(0, folder_.size(), folder_) == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            below_.insert(fd);
            if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0)
                filling_.insert(fd);
        }
        return fd;
    }
    int statAt(int folder, const std::string& name, struct stat& info, int flags) override
    {
        return base_.statAt(folder, name, info, flags);
    }
    // A move leaves both sets alone, as they hold descriptors and not names: a file open for
    // writing keeps filling the room after it was moved elsewhere.
    int renameAt(int folder, const std::string& from, const std::string& to) override
    {
        return base_.renameAt(folder, from, to);
    }
    // Removing a file gives no room back, here or in unlink.
    int unlinkAt(int folder, const std::string& name) override { return base_.unlinkAt(folder, name); }
    int changeOwner(int fd, uid_t owner, gid_t group) override { return base_.changeOwner(fd, owner, group); }
    int changeMode(int fd, mode_t mode) override { return base_.changeMode(fd, mode); }
    int close(int fd) override
    {
        {
            // The descriptor is forgotten before the base closes it. Once closed, its number can
            // be handed out again to another thread's open, and erasing it afterwards would drop
            // the new file from the sets.
            std::lock_guard<std::mutex> lock(mutex_);
            filling_.erase(fd);
            below_.erase(fd);
        }
        return base_.close(fd);
    }
    ssize_t write(int fd, const void* buffer, size_t length) override
    {
        const size_t fits = take(fd, length);
        // A write of no bytes is not a failure even on a full disk; it goes on to the base.
        // Otherwise the base is not called at all when nothing fits.
        if (fits == 0 && length > 0) {
            errno = ENOSPC;
            return -1;
        }
        // With room for 8192 bytes and 8000 written, a write of 500 hands 192 to the base. When
        // the base writes them all, the caller gets 192, and its next write fails with ENOSPC.
        return settle(fd, fits, base_.write(fd, buffer, fits));
    }
    ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) override
    {
        // The offset plays no part in the count: what is charged is bytes written, not the file's
        // size, so writing the same range twice uses the room twice.
        const size_t fits = take(fd, length);
        if (fits == 0 && length > 0) {
            errno = ENOSPC;
            return -1;
        }
        return settle(fd, fits, base_.pwrite(fd, buffer, fits, offset));
    }

    int ioctl(int fd, unsigned long request, void* argument) override { return base_.ioctl(fd, request, argument); }
    ssize_t read(int fd, void* buffer, size_t length) override { return base_.read(fd, buffer, length); }
    ssize_t pread(int fd, void* buffer, size_t length, off_t offset) override
    {
        return base_.pread(fd, buffer, length, offset);
    }
    int mknod(const std::string& path, mode_t mode, dev_t device) override { return base_.mknod(path, mode, device); }
    int unlink(const std::string& path) override { return base_.unlink(path); }
    int stat(const std::string& path, struct stat& info) override { return base_.stat(path, info); }
    int lstat(const std::string& path, struct stat& info) override { return base_.lstat(path, info); }
    int fstat(int fd, struct stat& info) override { return base_.fstat(fd, info); }
    int access(const std::string& path, int mode) override { return base_.access(path, mode); }
    int lockFile(int fd, int operation) override { return base_.lockFile(fd, operation); }
    int lockFileWithin(int fd, int operation, uint64_t microseconds) override
    {
        return base_.lockFileWithin(fd, operation, microseconds);
    }
    int fileAttribute(int fd, const std::string& name, std::string& value) override
    {
        return base_.fileAttribute(fd, name, value);
    }
    int setFileAttribute(int fd, const std::string& name, const std::string& value) override
    {
        return base_.setFileAttribute(fd, name, value);
    }
    int removeFileAttribute(int fd, const std::string& name) override { return base_.removeFileAttribute(fd, name); }
    bool readPhysicalMemory(uint64_t address, void* buffer, size_t length) override
    {
        return base_.readPhysicalMemory(address, buffer, length);
    }
    bool sharedLibraryPresent(const std::string& path) override { return base_.sharedLibraryPresent(path); }
    std::unique_ptr<Platform::SharedLibrary> loadSharedLibrary(const std::string& path) override
    {
        return base_.loadSharedLibrary(path);
    }
    std::string readLink(const std::string& path, std::size_t limit) override { return base_.readLink(path, limit); }
    void sleepMicroseconds(uint64_t microseconds) override { base_.sleepMicroseconds(microseconds); }
    uint64_t monotonicMicroseconds() override { return base_.monotonicMicroseconds(); }
    std::time_t wallClock() override { return base_.wallClock(); }
    std::clock_t processorClock() override { return base_.processorClock(); }
    int startThread(pthread_t& thread, void* (*entry)(void*), void* argument) override
    {
        return base_.startThread(thread, entry, argument);
    }
    uid_t effectiveUserId() override { return base_.effectiveUserId(); }
    void sync() override { base_.sync(); }
    bool secureRandom(void* buffer, std::size_t length) override { return base_.secureRandom(buffer, length); }
    // Folders cost no room, so they can still be made when the disk counts as full.
    int makeFolder(const std::string& path, mode_t mode) override { return base_.makeFolder(path, mode); }
    int makeFolderAt(int folder, const std::string& name, mode_t mode) override
    {
        return base_.makeFolderAt(folder, name, mode);
    }
    int removeFolder(const std::string& path) override { return base_.removeFolder(path); }
    int removeFolderAt(int folder, const std::string& name) override { return base_.removeFolderAt(folder, name); }
    int folderEntries(int folder, std::vector<std::string>& names) override
    {
        return base_.folderEntries(folder, names);
    }
    // Neither cutting nor extending a file changes the count.
    int truncate(int fd, off_t length) override { return base_.truncate(fd, length); }
    off_t seek(int fd, off_t offset, int whence) override { return base_.seek(fd, offset, whence); }
    // The base's limit, which knows nothing of the room: a writer that asks here first gets no
    // warning, and learns of the full disk only from a short or failed write.
    bool fileSizeLimit(uint64_t& bytes) override { return base_.fileSizeLimit(bytes); }
    pid_t processId() override { return base_.processId(); }
    int raiseSignal(int signal) override { return base_.raiseSignal(signal); }
    int setSignalHandler(int signal, void (*handler)(int)) override { return base_.setSignalHandler(signal, handler); }
    pid_t threadId() override { return base_.threadId(); }
    int lockRecord(int fd, int command, struct flock& record) override
    {
        return base_.lockRecord(fd, command, record);
    }
    uid_t fileOwnerId() override { return base_.fileOwnerId(); }
    key_t ipcKey(const std::string& path, int project) override { return base_.ipcKey(path, project); }
    int semaphoreSet(key_t key, int count, int flags) override { return base_.semaphoreSet(key, count, flags); }
    int setSemaphoreValue(int set, int index, int value) override { return base_.setSemaphoreValue(set, index, value); }
    int changeSemaphores(int set, struct sembuf* operations, std::size_t count) override
    {
        return base_.changeSemaphores(set, operations, count);
    }
    sem_t* openNamedSemaphore(const std::string& name, int flags, mode_t mode = 0, unsigned value = 0) override
    {
        return base_.openNamedSemaphore(name, flags, mode, value);
    }
    int closeNamedSemaphore(sem_t* semaphore) override { return base_.closeNamedSemaphore(semaphore); }
    int removeNamedSemaphore(const std::string& name) override { return base_.removeNamedSemaphore(name); }
    bool terminalSettings(int fd, struct termios& settings) override { return base_.terminalSettings(fd, settings); }
    bool setTerminalSettings(int fd, const struct termios& settings) override
    {
        return base_.setTerminalSettings(fd, settings);
    }
    bool isTerminal(int fd) override { return base_.isTerminal(fd); }
    std::string realPath(const std::string& path) override { return base_.realPath(path); }
    int hostName(std::string& name) override { return base_.hostName(name); }

private:
    // The part of `length` that fits (all of it for a file elsewhere).
    size_t take(int fd, size_t length)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (filling_.count(fd) == 0)
            return length;
        // Only looks at the room and leaves the count to settle, since the base may still fail or
        // write less. With 10 bytes left, a length of 30 gives 10 and a length of 5 gives 5.
        return length < room_ - written_ ? length : room_ - written_;
    }
    ssize_t settle(int fd, size_t fits, ssize_t wrote)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A failed write (-1) or an empty one adds nothing, and no more than the part handed over
        // is counted. The base's answer is returned as it came, so the caller sees its short
        // writes and errors.
        if (wrote > 0 && filling_.count(fd) != 0)
            written_ += static_cast<size_t>(wrote) < fits ? static_cast<size_t>(wrote) : fits;
        return wrote;
    }

    Platform::Kernel& base_;
    const std::string folder_;
    const size_t room_;
    // Guards the two sets and the count. It is not held during a call to the base, so a base call
    // that blocks does not stop other threads here.
    mutable std::mutex mutex_;
    // A subset of below_: each descriptor is put in there first, and close takes it out of both.
    std::set<int> filling_;
    std::set<int> below_; // every descriptor of a file below the folder
    // Only ever grows; a test that wants an empty disk again needs a new kernel.
    size_t written_ = 0;
};

} // namespace TestSupport
