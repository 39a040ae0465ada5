// The simulated kernel: a temporary root folder holding a fake sysfs,
// procfs, /dev and /etc made of real files and symlinks, device nodes that
// open to simulated devices, a virtual clock, an image of physical memory
// and a set of loadable libraries.
//
// Regular files and folders under the root are real: the program's own
// file-system code walks them unchanged. Node paths registered with
// addNode() (or made with mknod() for a registered major/minor) open to
// descriptors that dispatch ioctl, read and write to their Sim::Device.
#pragma once

#include "platform/Kernel.h"
#include "simulator/kernel/DeviceRequestGate.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/kernel/SimDevice.h"
#include "simulator/kernel/VirtualClock.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Sim {

class Kernel : public Platform::Kernel {
public:
    // Creates a fresh temporary root with procfs mounted (the process's
    // list of mounts in it; std::system_error when it cannot be made);
    // removes it again on destruction.
    Kernel();
    ~Kernel() override;
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // --- building the simulated machine (paths are absolute kernel paths);
    // what cannot be written whole (a full file system) throws
    // std::system_error naming the path and the reason
    void addDirectory(const std::string& path);
    void addFile(const std::string& path, const std::string& contents);
    void addSymlink(const std::string& path, const std::string& target);
    // Removes a file or a folder with everything in it; the nodes at or
    // below it no longer open. (Take nodes away through removePath or
    // unlink: an open does not look at the file of a registered node.)
    void removePath(const std::string& path);
    std::string readFile(const std::string& path) const;
    bool exists(const std::string& path) const;

    // A node that opens to `device`. A placeholder file marks it in the tree.
    void addNode(const std::string& path, std::shared_ptr<Device> device,
                 dev_t number = 0);
    // A block-device node (stat and fstat report S_IFBLK) that opens to
    // `device`.
    void addBlockNode(const std::string& path, std::shared_ptr<Device> device, dev_t number = 0);
    // A device answering for character device `number`: a node made with
    // mknod() for that number opens to it.
    void addCharacterDevice(dev_t number, std::shared_ptr<Device> device);
    // Fails every open of `path` with `error` (e.g. EACCES), 0 to clear.
    void failOpen(const std::string& path, int error);
    // Fails with `error` every open that would make a new file in the
    // folder at `path` (EPERM: a folder made immutable; EACCES: one the
    // user may not write in), while its files open as before; 0 to clear.
    void refuseNewFiles(const std::string& path, int error);
    // Reads of the regular file at `path` (the path as the program opens
    // it, inside the root or not) end after its first `bytes` bytes, as
    // from a file that shrank while it was read; opens made before are not
    // touched. clearShortReads() ends it for every file.
    void shortenReads(const std::string& path, size_t bytes);
    void clearShortReads();

    // Fails every thread start with `error` (e.g. EAGAIN), 0 to clear.
    void failThreadStart(int error);

    // The effective user the simulated process runs as (root unless set).
    void setEffectiveUserId(uid_t user);

    void setPhysicalMemory(uint64_t address, std::vector<unsigned char> bytes);
    void addSharedLibrary(const std::string& path);
    // A library that loads with the named entry points and whose path is a
    // link to `linkTarget` (its versioned file name; empty for no link).
    void addSharedLibrary(const std::string& path, const std::string& linkTarget,
                          std::map<std::string, void*> symbols);

    // The bytes the secure random source hands out next, in order, before
    // any it makes up itself (a fixed pseudo-random stream, the same in
    // every run). Each call adds to what is still queued.
    void scriptRandomBytes(const std::vector<unsigned char>& bytes);
    // Fails every secure random draw from now on (true) or no longer (false).
    void failRandom(bool fail);
    // The bytes the secure random source has handed out.
    uint64_t randomBytesDrawn() const;

    // The inode flags of a file of the tree (FS_IOC_GETFLAGS and
    // FS_IOC_SETFLAGS answer them). An immutable file (FS_IMMUTABLE_FL)
    // opens for reading only and cannot be unlinked.
    void setFileFlags(const std::string& path, int flags);
    int fileFlags(const std::string& path) const;

    // --- a kernel without /proc
    // Takes procfs away, as on a system that has none mounted or in a
    // container whose /proc is another pid namespace's: the tree's /proc is
    // an empty folder from here on (its /proc/devices and the process's
    // list of mounts, /proc/self/mounts, gone with it), and no descriptor is opened again or
    // named through the process's links to its descriptors (reopen() and
    // openedPath() fail with ENOENT, but for a folder's name, found by its
    // parents). realPath() still answers.
    void unmountProc();

    // --- what the program did
    struct Call {
        std::string what; // "open", "close", "ioctl", "mknod", "unlink", "sleep", "dlopen", "sync"
        std::string path; // kernel path where one applies
        unsigned long request = 0;
        uint64_t value = 0; // "open": the flags; "mknod": the device number; "sleep": microseconds
        // "ioctl" on a simulated node: the flags its descriptor was opened
        // with (O_RDONLY, O_RDWR, ...); -1 elsewhere.
        int openFlags = -1;
    };
    std::vector<Call> calls() const;
    void clearCalls();
    // Called with the node's kernel path and the request before each ioctl
    // a simulated device answers (as the device sees it sent); empty for
    // none.
    using IoctlWatcher = std::function<void(const std::string& path, unsigned long request)>;
    void watchIoctls(IoctlWatcher watcher);
    // Told of the files outside the tree the program opens and reads: each
    // descriptor an open or openAt gave, with the path it was opened by
    // (openAt's: the folder as the kernel names it and the name), each one
    // a reopen gave, with the descriptor it reopened, the bytes each read
    // of one gave and where in the file they were, and its close. Called
    // with the kernel's lock held; it calls nothing of the kernel back.
    class OutsideFileWatcher {
    public:
        virtual ~OutsideFileWatcher() = default;
        virtual void opened(int fd, const std::string& path, int flags) = 0;
        virtual void reopened(int fd, int from, int flags) = 0;
        virtual void read(int fd, const void* bytes, size_t count, off_t offset) = 0;
        virtual void closed(int fd) = 0;
    };
    // Null for none; the watcher outlives its watch.
    void watchOutsideFiles(OutsideFileWatcher* watcher);
    size_t openDescriptors() const;
    uint64_t sleptMicroseconds() const;
    void advanceClock(uint64_t microseconds);
    // Each sleep also takes up to this much real time (none by default).
    // While a thread started through startThread runs, a sleep waits on
    // the virtual clock's rule besides (simulator/kernel/VirtualClock.h):
    // the clock moves only when every thread of the machine is quiet.
    void paceSleeps(uint64_t realMicroseconds);
    // Threads started through startThread that have not ended.
    unsigned runningThreads() const;
    // Whether the simulated devices answer the requests made of their
    // nodes (a refused one fails with DeviceRequestGate::RefusedError).
    DeviceRequestGate& deviceRequests() { return deviceRequests_; }

    // --- Platform::Kernel
    const std::string& root() const override;
    int open(const std::string& path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    ssize_t read(int fd, void* buffer, size_t length) override;
    ssize_t write(int fd, const void* buffer, size_t length) override;
    ssize_t pread(int fd, void* buffer, size_t length, off_t offset) override;
    ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) override;
    int mknod(const std::string& path, mode_t mode, dev_t device) override;
    int unlink(const std::string& path) override;
    int stat(const std::string& path, struct stat& info) override;
    int lstat(const std::string& path, struct stat& info) override;
    int fstat(int fd, struct stat& info) override;
    // A node's descriptor opens its node again by path (O_PATH opens no
    // device); a file of the tree is reopened by the kernel, its opens
    // refused as open() refuses them.
    int reopen(int fd, int flags) override;
    // The node's full path, or the kernel's answer for a file.
    std::string openedPath(int fd) override;
    // A name in a held folder: a node there opens as open() opens it; a
    // file of the tree through the kernel's own call on the folder, its
    // opens refused as open() refuses them.
    int openAt(int folder, const std::string& name, int flags, mode_t mode = 0) override;
    int statAt(int folder, const std::string& name, struct stat& info, int flags) override;
    int unlinkAt(int folder, const std::string& name) override;
    bool readPhysicalMemory(uint64_t address, void* buffer, size_t length) override;
    bool sharedLibraryPresent(const std::string& path) override;
    std::unique_ptr<Platform::SharedLibrary> loadSharedLibrary(const std::string& path) override;
    std::string readLink(const std::string& path, std::size_t limit) override;
    void sleepMicroseconds(uint64_t microseconds) override;
    uint64_t monotonicMicroseconds() override;
    std::time_t wallClock() override;
    std::clock_t processorClock() override;
    int startThread(pthread_t& thread, void* (*entry)(void*), void* argument) override;
    uid_t effectiveUserId() override;
    // Recorded as a "sync" call; nothing is flushed.
    void sync() override;
    // The scripted bytes, then the made-up stream.
    bool secureRandom(void* buffer, std::size_t length) override;
    // A folder made in a folder that refuses new files (refuseNewFiles) is
    // refused as a new file there is.
    int makeFolder(const std::string& path, mode_t mode) override;
    int makeFolderAt(int folder, const std::string& name, mode_t mode) override;
    // A node's descriptor lists no folder (ENOTDIR) and is not cut
    // (EINVAL); its offset moves from its start or where it is (SEEK_SET,
    // SEEK_CUR), not from an end it does not have (EINVAL).
    int folderEntries(int folder, std::vector<std::string>& names) override;
    int truncate(int fd, off_t length) override;
    off_t seek(int fd, off_t offset, int whence) override;
    // --- names resolved without /proc: in the tree of real files and
    // links, whose absolute targets already name the root.
    std::string realPath(const std::string& path) override;

    // --- The host's name: the simulated machine's own, the same in every
    // run and on every host (SimulatedHostName unless set).
    int hostName(std::string& name) override;
    void setHostName(const std::string& name);
    static constexpr const char* SimulatedHostName = "simulated-host";

    // Simulated descriptors start here, far above any real descriptor.
    static constexpr int FirstDescriptor = 100000;

private:
    struct Node {
        std::shared_ptr<Device> device;
        dev_t number = 0;
        bool block = false;
    };
    struct Open {
        std::string path;
        std::shared_ptr<Device> device;
        off_t position = 0;
        int flags = 0;
        uint32_t recordedPath = 0; // the path's number in callPaths_
    };
    // A call as it is kept: its kind and path as numbers; calls() spells
    // them out.
    enum class CallKind : uint8_t { Open, Close, Ioctl, Mknod, Unlink, Sleep, Dlopen, Sync };
    struct KeptCall {
        unsigned long request = 0;
        uint64_t value = 0;
        uint32_t path = 0;
        int openFlags = -1;
        CallKind kind = CallKind::Open;
    };

    std::string full(const std::string& path) const;
    // The full path of `name` in the folder open as `folder`; "" when the
    // folder has no name the kernel can tell.
    std::string fullInFolder(int folder, const std::string& name);
    // Whether an open of the file of the tree at `kpath` with `flags` is
    // refused (failOpen, an immutable file), errno set; mutex_ held.
    bool refusedOpen(const std::string& kpath, int flags);
    // Whether an open with O_CREAT of `name` in `folder` (AT_FDCWD and a
    // full path for a plain open), at `kpath`, is refused because nothing
    // is there and its folder refuses new files (refuseNewFiles), errno
    // set; mutex_ held.
    bool refusedNewFile(const std::string& kpath, int flags, int folder, const std::string& name);
    // Records the removal of the file at the full path `path` and forgets
    // what the tree knew of it; false (EPERM) for an immutable file.
    bool takenAway(const std::string& path);
    // The kernel path of a full path under the root, or "" when outside it.
    std::string kernelPath(const std::string& full) const;
    // The number a recorded path is kept under (0 is the empty path).
    // Both are called with mutex_ held.
    uint32_t recordedPath(const std::string& path);
    KeptCall& record(CallKind kind, uint32_t path, unsigned long request = 0, uint64_t value = 0);
    std::shared_ptr<Device> deviceOf(int fd, off_t** position);

    std::string root_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Node> nodes_;
    std::map<dev_t, std::shared_ptr<Device>> characterDevices_;
    std::map<std::string, int> openFailures_;
    std::map<std::string, int> newFileRefusals_;
    std::map<int, Open> open_;
    int nextDescriptor_ = FirstDescriptor;
    std::map<uint64_t, std::vector<unsigned char>> memory_;
    std::vector<std::string> libraries_;
    struct Library {
        std::string linkTarget;
        std::map<std::string, void*> symbols;
    };
    std::map<std::string, Library> loadableLibraries_;
    std::map<std::string, int> fileFlags_;
    // Descriptors of regular files of the tree, by kernel path.
    std::map<int, std::string> realFiles_;
    // Files whose reads end early (by path as opened), and the descriptors
    // open to them with the bytes they may read.
    std::map<std::string, size_t> shortReads_;
    std::map<int, size_t> shortenedFiles_;
    // Answers the inode-flag requests on a regular file; false for others.
    bool fileFlagRequest(int fd, unsigned long request, void* argument, int& result);
    RecordLog<KeptCall, 256, 4096> calls_;
    // Every path a call was recorded with, once, and each one's number.
    std::vector<std::string> callPaths_{std::string()};
    std::unordered_map<std::string, uint32_t> callPathNumbers_{{std::string(), 0}};
    IoctlWatcher ioctlWatcher_;
    OutsideFileWatcher* outsideFiles_ = nullptr;
    DeviceRequestGate deviceRequests_;
    uint64_t slept_ = 0;
    uint64_t sleepPace_ = 0;
    int threadStartFailure_ = 0;
    // Shared with the started threads, which leave it as they end.
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
    uid_t effectiveUser_ = 0;
    std::vector<unsigned char> randomScript_;
    std::size_t randomScriptNext_ = 0;
    uint64_t randomState_ = 0x9E3779B97F4A7C15ull;
    uint64_t randomDrawn_ = 0;
    bool randomFails_ = false;
    bool procMounted_ = true;
    std::string hostName_ = SimulatedHostName;
};

// The simulated kernel in force for the test that holds it: installs a new
// Sim::Kernel on construction and puts the previous one back on destruction.
// Without one, Platform::current() is a process-wide Sim::Kernel.
class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    Kernel& kernel() { return *kernel_; }
    Kernel* operator->() { return kernel_.get(); }

private:
    std::unique_ptr<Kernel> kernel_;
    Kernel* previous_;
};

// The simulated kernel Platform::current() answers with.
Kernel& active();

} // namespace Sim
