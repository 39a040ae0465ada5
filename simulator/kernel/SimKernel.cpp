/*
 * Answers the program's system calls from a temporary folder tree, a table of registered device
 * nodes and some plain values such as a virtual clock. A path under the root is cut down to its
 * kernel path. If a node is registered there, the open gets a made-up descriptor from
 * nextDescriptor_ and later calls on it go to the node's Device; otherwise the real system call
 * runs. Descriptors from FirstDescriptor up are therefore simulated and those below are real, and
 * most calls branch on that. mutex_ guards the tables and is recursive, since public calls use one
 * another while holding it. Calls are recorded as they arrive, usually before they can be refused.
 */
#include "simulator/kernel/SimKernel.h"

#include "platform/FolderNameByParents.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <sstream>
#include <system_error>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Sim {

namespace {

// The roots this process made and has not removed yet, with the process
// that made each. A test that ends its process with exit() inside the scope
// of a kernel (a death test's child, a check run in a fresh process) never
// runs the kernel's destructor, so what is left goes at exit; a forked
// child leaves its parent's roots alone.
struct LiveRoots {
    std::mutex lock;
    // Maps each root's path to the id of the process that made it, which removeLeftRoots compares
    // with its own.
    std::map<std::string, pid_t> roots;
};

LiveRoots& liveRoots()
{
    // Never destroyed: the exit handler runs after static destructors may
    // have run.
    static LiveRoots* roots = new LiveRoots;
    return *roots;
}

// A forked child inherits both this handler and a copy of the map, so the process id decides
// whether an entry is removed. Roots whose kernel was destroyed normally are already out of the
// map through forgetRoot.
void removeLeftRoots()
{
    LiveRoots& live = liveRoots();
    std::lock_guard<std::mutex> guard(live.lock);
    for (const auto& root : live.roots) {
        if (root.second != ::getpid())
            continue;
        std::error_code ignored;
        fs::remove_all(root.first, ignored);
    }
    live.roots.clear();
}

// Makes a fresh, empty folder and enters it in liveRoots, so that it is removed at exit if its
// kernel's destructor never runs. Throws std::system_error when there is no usable temporary
// folder or none can be made in it.
std::string makeTemporaryRoot()
{
    // Named from the root of the file tree with every link resolved: the
    // paths the program reads back from the real kernel (links, resolved
    // names) then begin with the root as the simulated kernel knows it,
    // whatever form TMPDIR gives it.
    std::error_code failed;
    fs::path temporary = fs::temp_directory_path(failed);
    if (!failed)
        temporary = fs::canonical(temporary, failed);
    // One check covers both steps above, because canonical() runs only if the first step left no
    // error.
    if (failed)
        throw std::system_error(failed, "the simulated root cannot be made");
    std::string pattern = (temporary / "veldran-sim-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer
    // ending in a null byte, not the string's own constant text.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "the simulated root cannot be made");
    // The initializer of a function's static runs once, so the handler is registered with the
    // first root and not again for later ones.
    static const bool handlerSet = std::atexit(removeLeftRoots) == 0;
    (void)handlerSet;
    LiveRoots& live = liveRoots();
    std::lock_guard<std::mutex> guard(live.lock);
    live.roots[std::string(buffer.data())] = ::getpid();
    return std::string(buffer.data());
}

// Called once the folder has been removed, so the exit handler does not go after a path that is no
// longer this kernel's.
void forgetRoot(const std::string& root)
{
    LiveRoots& live = liveRoots();
    std::lock_guard<std::mutex> guard(live.lock);
    live.roots.erase(root);
}

// What the opens of the paths opened last on this thread found: the
// program opens a few nodes again and again, a command per open. The
// kernel path and the recorded number follow from the full path alone for
// one kernel (its root never changes, a recorded number stays); the node's
// device is the one found while the nodes were at change count
// `nodesSeen`, null for none. The kept opens belong to one kernel: a
// kernel made or gone (`kernelEpoch`) or another kernel asked drops them.
std::atomic<uint64_t> kernelEpoch{1};
// Counts changes to the nodes of all kernels together. It starts at 1, so a nodesSeen of 0 matches
// no count and forces a lookup.
std::atomic<uint64_t> nodeChanges{1};

// One remembered open: `full` is the key exactly as the program spelled it, `kernel` is empty for
// a path outside the root, and `recorded` is its number in callPaths_.
struct OpenedPath {
    std::string full;
    std::string kernel;
    uint32_t recorded = 0;
    uint64_t nodesSeen = 0;
    // Points into the entry of nodes_ itself. It may be followed only while nodesSeen equals
    // nodeChanges, so code that erases or replaces a node has to raise that count or this could
    // point at a destroyed entry.
    const std::shared_ptr<Device>* device = nullptr;
};

// Four slots replaced in turn: `next` is the one overwritten by the following miss, so a fifth
// distinct path pushes out the one entered first, however often that was used.
struct OpenedPaths {
    const void* owner = nullptr;
    uint64_t epoch = 0;
    OpenedPath paths[4];
    std::size_t next = 0;
};

// Each thread has its own set, so one thread's opens do not push out another's.
thread_local OpenedPaths openedPaths;

} // namespace

Kernel::Kernel() : root_(makeTemporaryRoot())
{
    // A new kernel can be built at the address of a destroyed one, where comparing `owner` alone
    // would take the old kernel's kept opens for its own. The epoch tells the two apart.
    ++kernelEpoch;
    for (const char* dir : {"/sys", "/proc", "/dev", "/etc", "/var/log", "/var/lock", "/tmp", "/usr/share"})
        addDirectory(dir);
    // The process's own mount list, as procfs gives it: the kernel's file
    // systems, no simulated disk among them.
    addFile("/proc/self/mounts", "sysfs /sys sysfs rw,nosuid,nodev,noexec 0 0\nproc /proc proc rw,nosuid,nodev,noexec 0 0\n");
    // The same with the device numbers (the kernel's own, anonymous ones),
    // and no swap area active.
    addFile("/proc/self/mountinfo", "21 1 0:20 / /sys rw,nosuid - sysfs sysfs rw\n22 1 0:21 / /proc rw,nosuid - proc proc rw\n");
    addFile("/proc/swaps", "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n");
}

Kernel::~Kernel()
{
    // Raised before anything is torn down, so kept opens that point into this kernel's nodes_ are
    // dropped at the next open of any kernel.
    ++kernelEpoch;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    forgetRoot(root_);
}

// Turns a path as the simulated machine sees it into the real one: "/dev/sda" and "dev/sda" both
// give the root followed by "/dev/sda". kernelPath goes the other way.
std::string Kernel::full(const std::string& path) const
{
    if (!path.empty() && path[0] == '/')
        return root_ + path;
    return root_ + "/" + path;
}

namespace {

// Whether an absolute path is already in its lexically normal form: no
// empty, "." or ".." component, which are what normalizing would change.
// Nearly every path the program opens is; normalizing costs a split into
// components and a rebuild.
bool isLexicallyNormal(const std::string& path, std::size_t from)
{
    // `from` has to be the index of a slash, here the one right after the root. Each turn looks at
    // the component between the slash at `start` and the next slash or the end.
    std::size_t start = from;
    while (start < path.size()) {
        if (path[start] != '/')
            return false;
        const std::size_t next = path.find('/', start + 1);
        const std::size_t end = next == std::string::npos ? path.size() : next;
        const std::size_t length = end - start - 1;
        // In "/dev//sda" the slash at 4 is followed by one at 5, giving length 0 before the end,
        // so the path is not normal. In "/dev/" the empty part is the last one, which normalizing
        // keeps too.
        if (length == 0 && end != path.size())
            return false;
        if (length == 1 && path[start + 1] == '.')
            return false;
        if (length == 2 && path[start + 1] == '.' && path[start + 2] == '.')
            return false;
        start = end;
    }
    return true;
}

} // namespace

// Gives the path below the root, or an empty string for a path outside it and for the root itself
// without an end slash. Callers read the empty string as "not in the tree". Only the text is
// looked at and links are not followed.
std::string Kernel::kernelPath(const std::string& fullPath) const
{
    // The slash after the root matters: with a root "/tmp/r1", the path "/tmp/r12/x" begins with
    // the same characters but belongs to another folder.
    if (fullPath.size() > root_.size() && fullPath.compare(0, root_.size(), root_) == 0 &&
        fullPath[root_.size()] == '/') {
        if (isLexicallyNormal(fullPath, root_.size()))
            return fullPath.substr(root_.size());
        return fs::path(fullPath.substr(root_.size())).lexically_normal().string();
    }
    return "";
}

// Gives a path the same number every time: its index in callPaths_, with callPathNumbers_ as the
// way back. Records, open descriptors and kept opens hold these numbers, so entries may not be
// removed or reordered. The caller holds mutex_.
uint32_t Kernel::recordedPath(const std::string& path)
{
    const auto known = callPathNumbers_.find(path);
    if (known != callPathNumbers_.end())
        return known->second;
    const uint32_t number = static_cast<uint32_t>(callPaths_.size());
    callPaths_.push_back(path);
    callPathNumbers_.emplace(path, number);
    return number;
}

// Adds one call to the log and returns the stored record, so that the caller can fill in what is
// special to its kind, as ioctl() does with openFlags. The caller holds mutex_.
Kernel::KeptCall& Kernel::record(CallKind kind, uint32_t path, unsigned long request, uint64_t value)
{
    KeptCall& call = calls_.emplace_back();
    call.kind = kind;
    call.path = path;
    call.request = request;
    call.value = value;
    return call;
}

namespace {

// What the simulated machine is built of that could not be written: the
// machine would be less than described.
[[noreturn]] void unwritten(const std::string& path, std::error_code failed)
{
    throw std::system_error(failed, "the simulated machine's " + path + " cannot be written");
}

// Takes the reason from errno, so it must be called straight after the failing system call, before
// anything else can change errno.
[[noreturn]] void unwritten(const std::string& path) { unwritten(path, std::error_code(errno, std::generic_category())); }

// Folders that already exist are no error, so several files can be added below the same parents.
void madeFolders(const fs::path& folder, const std::string& path)
{
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed)
        unwritten(path, failed);
}

} // namespace

void Kernel::addDirectory(const std::string& path) { madeFolders(full(path), path); }

// Makes the parent folders, then replaces whatever the file held. Throws if the contents did not
// all get written.
void Kernel::addFile(const std::string& path, const std::string& contents)
{
    const fs::path target(full(path));
    madeFolders(target.parent_path(), path);
    // A full file system may take the open and refuse the bytes, or refuse
    // them only as the file is closed: the file counts once it is closed.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        unwritten(path);
    // write() may take fewer bytes than offered, so the rest is offered again until all are in.
    // Empty contents skip the loop and leave an empty file.
    for (std::size_t done = 0; done < contents.size();) {
        const ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would repeat for ever, so it is reported as a full
        // disk.
        if (put <= 0) {
            // Kept before close(), which may set errno itself.
            const int refusal = put < 0 ? errno : ENOSPC;
            ::close(fd);
            unwritten(path, std::error_code(refusal, std::generic_category()));
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0)
        unwritten(path);
}

// Replaces what is at the path. A relative target is stored as given and resolves from the link's
// own folder.
void Kernel::addSymlink(const std::string& path, const std::string& target)
{
    const fs::path link(full(path));
    madeFolders(link.parent_path(), path);
    std::error_code failed;
    // Having nothing to remove is fine, so this error is dropped. If something is there that
    // cannot be removed, create_symlink below fails on it and that is reported.
    fs::remove(link, failed);
    failed.clear();
    // An absolute target points inside the simulated root.
    fs::create_symlink(!target.empty() && target[0] == '/' ? full(target) : target, link, failed);
    if (failed)
        unwritten(path, failed);
}

void Kernel::removePath(const std::string& path)
{
    std::error_code ignored;
    fs::remove_all(full(path), ignored);
    // The nodes at the path and, for a folder, every node below it leave
    // with their files: an open looks only at the registered nodes.
    std::string gone = fs::path(path).lexically_normal().string();
    // The keys of nodes_ have no end slash, so "/dev/" has to become "/dev" to match them. A lone
    // "/" stays.
    while (gone.size() > 1 && gone.back() == '/')
        gone.pop_back();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The map is sorted, so all keys beginning with `gone` stand together from its lower bound on,
    // and the first key that does not begin with it ends the search.
    for (auto node = nodes_.lower_bound(gone); node != nodes_.end();) {
        const std::string& key = node->first;
        if (key.compare(0, gone.size(), gone) != 0)
            break;
        // Sharing the first characters is not enough: removing "/dev/sd" must leave "/dev/sda".
        // The root needs its own test, since in "/dev/sda" the character after "/" is "d" and not
        // a slash.
        if (key.size() == gone.size() || key[gone.size()] == '/' || gone == "/") {
            node = nodes_.erase(node);
            ++nodeChanges;
        }
        else
            ++node;
    }
}

// A file that is missing or cannot be read gives an empty string, the same as an empty file;
// exists() tells them apart. The look is not recorded as a call.
std::string Kernel::readFile(const std::string& path) const
{
    std::ifstream in(full(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks at the path itself without following it, so a link whose target is missing still exists.
bool Kernel::exists(const std::string& path) const
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(full(path), ignored));
}

// Registers a character device. The empty regular file gives the path a real entry that folder
// listings and the real stat calls can find; stat(), lstat() and statAt() then overwrite its type
// with the node's.
void Kernel::addNode(const std::string& path, std::shared_ptr<Device> device, dev_t number)
{
    addFile(path, "");
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The key is in normal form because that is what kernelPath() returns when an open looks for
    // it. Adding a path again replaces its device.
    nodes_[fs::path(path).lexically_normal().string()] = Node{std::move(device), number};
    ++nodeChanges;
}

void Kernel::addBlockNode(const std::string& path, std::shared_ptr<Device> device, dev_t number)
{
    addFile(path, "");
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The last field marks a block device, which the stat calls report as S_IFBLK instead of
    // S_IFCHR.
    nodes_[fs::path(path).lexically_normal().string()] = Node{std::move(device), number, true};
    ++nodeChanges;
}

// Makes no node. The device waits under its number until the program calls mknod() for a character
// node with that number.
void Kernel::addCharacterDevice(dev_t number, std::shared_ptr<Device> device)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    characterDevices_[number] = std::move(device);
}

// Opens compare the path as the program passes it, so the key has to be the full path in the same
// spelling; it is not normalized. The limit is attached when the file is opened, so files already
// open are not affected.
void Kernel::shortenReads(const std::string& path, size_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    shortReads_[path] = bytes;
}

void Kernel::clearShortReads()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Files opened earlier keep the limit they were given in shortenedFiles_ until they are
    // closed.
    shortReads_.clear();
}

namespace {

// The error a path's opens fail with, kept under its normal form; 0 takes
// it away.
void setFailure(std::map<std::string, int>& failures, const std::string& path, int error)
{
    const std::string key = fs::path(path).lexically_normal().string();
    if (error == 0)
        failures.erase(key);
    else
        failures[key] = error;
}

} // namespace

void Kernel::failOpen(const std::string& path, int error)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    setFailure(openFailures_, path, error);
}

// `path` is a folder, compared with the parent of the file being made. Give it without an end
// slash: "/etc/" keeps its slash in normal form, while the parent of "/etc/x" is "/etc".
void Kernel::refuseNewFiles(const std::string& path, int error)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    setFailure(newFileRefusals_, path, error);
}

void Kernel::setPhysicalMemory(uint64_t address, std::vector<unsigned char> bytes)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A block set again at the same start address replaces the earlier one.
    memory_[address] = std::move(bytes);
}

void Kernel::addSharedLibrary(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    libraries_.push_back(path);
}

// Spells the compact records out, turning path numbers back into text. The result is a copy, so
// calls made later do not change it.
std::vector<Kernel::Call> Kernel::calls() const
{
    // Indexed by CallKind, so the names must stay in the order of its values and a new kind needs
    // a name here.
    static const char* const names[] = {"open", "close", "ioctl", "mknod", "unlink", "sleep", "dlopen", "sync"};
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<Call> spelled;
    spelled.reserve(calls_.size());
    calls_.forEach([&](const KeptCall& kept) {
        Call& call = spelled.emplace_back();
        call.what = names[static_cast<std::size_t>(kept.kind)];
        call.path = callPaths_[kept.path];
        call.request = kept.request;
        call.value = kept.value;
        call.openFlags = kept.openFlags;
    });
    return spelled;
}

void Kernel::clearCalls()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // callPaths_ is kept, since open descriptors and kept opens still hold numbers into it.
    calls_.clear();
}

void Kernel::watchIoctls(IoctlWatcher watcher)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ioctlWatcher_ = std::move(watcher);
}

// The pointer is not owned: the watcher has to live until another one, or null to stop watching,
// is set in its place.
void Kernel::watchOutsideFiles(OutsideFileWatcher* watcher)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    outsideFiles_ = watcher;
}

size_t Kernel::openDescriptors() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Counts descriptors of simulated nodes, those opened with O_PATH included. Real files are not
    // counted.
    return open_.size();
}

uint64_t Kernel::sleptMicroseconds() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return slept_;
}

// Moves time on without a sleep: nothing is recorded and sleptMicroseconds() stays as it was.
void Kernel::advanceClock(uint64_t microseconds) { clock_->advance(microseconds); }

const std::string& Kernel::root() const { return root_; }

// Finds the path in the thread's kept opens or works it out, records the call, applies the set
// refusals, and then either opens a real file or hands out a simulated descriptor. `path` is a
// full path, as full() gives it.
int Kernel::open(const std::string& path, int flags, mode_t mode)
{
    std::shared_ptr<Device> device;
    int fd = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        OpenedPaths& kept = openedPaths;
        const uint64_t epoch = kernelEpoch.load();
        // Kept opens of another kernel, or from before a kernel was made or destroyed, may point
        // into freed nodes, so all four slots are emptied at once.
        if (kept.owner != this || kept.epoch != epoch) {
            kept = OpenedPaths();
            kept.owner = this;
            kept.epoch = epoch;
        }
        // A slot never used holds the empty path with what it stands for.
        OpenedPath* opened = nullptr;
        for (OpenedPath& candidate : kept.paths)
            if (candidate.full == path) {
                opened = &candidate;
                break;
            }
        if (opened == nullptr) {
            opened = &kept.paths[kept.next];
            kept.next = (kept.next + 1) % std::size(kept.paths);
            opened->kernel = kernelPath(path);
            // A path outside the root has no kernel path and is recorded as it was given.
            opened->recorded = recordedPath(opened->kernel.empty() ? path : opened->kernel);
            opened->full = path;
            opened->nodesSeen = 0;
        }
        const uint64_t changes = nodeChanges.load();
        // With no node added or removed since this slot's last lookup, the search of nodes_ is
        // skipped. A path without a node is remembered as well, as a null device.
        if (opened->nodesSeen != changes) {
            const auto node = nodes_.find(opened->kernel);
            opened->device = node != nodes_.end() ? &node->second.device : nullptr;
            opened->nodesSeen = changes;
        }
        const std::string& kpath = opened->kernel;
        // Recorded before the checks for refusal, so that a refused open shows in calls() too.
        record(CallKind::Open, opened->recorded, 0, static_cast<uint64_t>(flags));
        if (refusedOpen(kpath, flags))
            return -1;
        // Every way a node leaves the tree (unlink, removePath) drops it
        // from nodes_, so a registered node is still there.
        if (opened->device == nullptr) {
            if (refusedNewFile(kpath, flags, AT_FDCWD, path))
                return -1;
            const int real = ::open(path.c_str(), flags, mode);
            // Remembering the kernel path lets later calls on this descriptor find the file's
            // inode flags and lets reopen() apply the refusals again.
            if (real >= 0 && !kpath.empty())
                realFiles_[real] = kpath;
            if (real >= 0 && kpath.empty() && outsideFiles_ != nullptr)
                outsideFiles_->opened(real, path, flags);
            const auto shortened = shortReads_.find(path);
            if (real >= 0 && shortened != shortReads_.end())
                shortenedFiles_[real] = shortened->second;
            return real;
        }
        // A counted copy of the device: the open descriptor keeps it alive even after its node is
        // unlinked.
        device = *opened->device;
        // Numbers are not given out twice, so using a closed simulated descriptor gives EBADF
        // instead of reaching a device opened later.
        fd = nextDescriptor_++;
        // Descriptors only grow: a new one goes at the end.
        open_.emplace_hint(open_.end(), fd, Open{kpath, device, 0, flags, opened->recorded});
    }
    // A descriptor that only stands for the node (O_PATH) opens no device,
    // as the kernel calls no driver for one.
    if ((flags & O_PATH) == 0)
        device->opened(flags);
    return fd;
}

// A simulated node goes through open() by its path, so it is recorded, can be refused, and starts
// again at position 0. A real file is reopened by the base class after the same checks on its
// remembered path.
int Kernel::reopen(int fd, int flags)
{
    std::string kpath;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // With no /proc mounted, a descriptor that is in use cannot be reopened and gives ENOENT.
        // A simulated number that is not open falls through to EBADF below.
        if (!procMounted_ && fd >= 0 && (open_.count(fd) != 0 || fd < FirstDescriptor)) {
            errno = ENOENT;
            return -1;
        }
        const auto node = open_.find(fd);
        if (node != open_.end())
            kpath = node->second.path;
        else if (realFiles_.count(fd) == 0 && fd >= FirstDescriptor) {
            errno = EBADF;
            return -1;
        }
    }
    // A node is opened again by its path, to its device.
    if (!kpath.empty())
        return open(full(kpath), flags & ~O_NOFOLLOW);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const auto real = realFiles_.find(fd);
        if (real != realFiles_.end()) {
            kpath = real->second;
            record(CallKind::Open, recordedPath(kpath), 0, static_cast<uint64_t>(flags));
            if (refusedOpen(kpath, flags))
                return -1;
        }
    }
    // A file of the tree is the process's own: the kernel reopens it.
    const int real = Platform::Kernel::reopen(fd, flags);
    if (real >= 0) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // The new descriptor takes over the kernel path of the old one, so inode flags and
        // refusals keep working on it.
        if (!kpath.empty())
            realFiles_[real] = kpath;
        else if (outsideFiles_ != nullptr)
            outsideFiles_->reopened(real, fd, flags);
    }
    return real;
}

// Gives the full real path of what a descriptor stands for, or an empty string with errno set.
// Simulated nodes are answered from open_, since the real kernel does not know their numbers.
std::string Kernel::openedPath(int fd)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!procMounted_ && fd >= 0 && (open_.count(fd) != 0 || fd < FirstDescriptor)) {
            // As on Linux without /proc: a folder of the tree is still
            // named by its parents, a file or a node is not.
            struct stat info {};
            if (open_.count(fd) == 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
                return Platform::folderNameByParents(fd);
            errno = ENOENT;
            return std::string();
        }
        const auto node = open_.find(fd);
        if (node != open_.end())
            return full(node->second.path);
        if (fd >= FirstDescriptor) {
            errno = EBADF;
            return std::string();
        }
    }
    return Platform::Kernel::openedPath(fd);
}

// Applies failOpen() first, then the immutable flag. True means errno is set and the open must
// fail. The caller holds mutex_.
bool Kernel::refusedOpen(const std::string& kpath, int flags)
{
    const auto failure = openFailures_.find(kpath);
    if (failure != openFailures_.end()) {
        errno = failure->second;
        return true;
    }
    const auto fileFlags = fileFlags_.find(kpath);
    // An immutable file can still be opened for reading. O_RDONLY with O_TRUNC is refused as well,
    // since it would empty the file.
    if (fileFlags != fileFlags_.end() && (fileFlags->second & FS_IMMUTABLE_FL) != 0 &&
        ((flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0)) {
        errno = EPERM;
        return true;
    }
    return false;
}

// Makes creating a file fail in a folder named to refuseNewFiles(), while files already there
// still open. `folder` and `name` find the file on the real disk, and `kpath` finds the refusal.
// The caller holds mutex_.
bool Kernel::refusedNewFile(const std::string& kpath, int flags, int folder, const std::string& name)
{
    if ((flags & O_CREAT) == 0 || newFileRefusals_.empty())
        return false;
    const auto refusal = newFileRefusals_.find(fs::path(kpath).parent_path().string());
    struct stat there {};
    // Only a file that is not there yet is refused.
    if (refusal == newFileRefusals_.end() || ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    errno = refusal->second;
    return true;
}

// Asks the base class and not this class's openedPath(), so the simulated absence of /proc plays
// no part. Empty when the folder cannot be named.
std::string Kernel::fullInFolder(int folder, const std::string& name)
{
    const std::string at = Platform::Kernel::openedPath(folder);
    if (at.empty())
        return std::string();
    // Only a folder such as "/" itself ends in a slash; adding another would give "//name".
    return at + (at.back() == '/' ? "" : "/") + name;
}

// The same decisions as open(), for a name in an open folder. Nodes are passed on to open() by
// their full path; other files are opened through the folder's descriptor by the base class.
int Kernel::openAt(int folder, const std::string& name, int flags, mode_t mode)
{
    const std::string path = fullInFolder(folder, name);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const std::string kpath = kernelPath(path);
        // open() locks mutex_ a second time on this thread, which works because it is recursive.
        if (!path.empty() && nodes_.count(kpath) != 0)
            return open(path, flags, mode);
        record(CallKind::Open, recordedPath(kpath.empty() ? path : kpath), 0, static_cast<uint64_t>(flags));
        if (refusedOpen(kpath, flags) || refusedNewFile(kpath, flags, folder, name))
            return -1;
    }
    const int real = Platform::Kernel::openAt(folder, name, flags, mode);
    if (real >= 0 && !path.empty()) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const std::string kpath = kernelPath(path);
        if (!kpath.empty())
            realFiles_[real] = kpath;
        else if (outsideFiles_ != nullptr)
            outsideFiles_->opened(real, path, flags);
        const auto shortened = shortReads_.find(path);
        if (shortened != shortReads_.end())
            shortenedFiles_[real] = shortened->second;
    }
    return real;
}

int Kernel::statAt(int folder, const std::string& name, struct stat& info, int flags)
{
    const int result = Platform::Kernel::statAt(folder, name, info, flags);
    // On disk a node is a regular file, so folders and links need no search.
    if (result == 0 && S_ISREG(info.st_mode)) {
        const std::string path = fullInFolder(folder, name);
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto node = nodes_.find(kernelPath(path));
        if (!path.empty() && node != nodes_.end()) {
            // Only the type bits are swapped: a block node whose file has mode 0100644 is reported
            // as 0060644.
            info.st_mode = (info.st_mode & ~S_IFMT) | (node->second.block ? S_IFBLK : S_IFCHR);
            info.st_rdev = node->second.number;
        }
    }
    return result;
}

int Kernel::unlinkAt(int folder, const std::string& name)
{
    // Goes first, because an immutable file must be refused before the real file is touched.
    if (!takenAway(fullInFolder(folder, name)))
        return -1;
    return Platform::Kernel::unlinkAt(folder, name);
}

// A simulated descriptor leaves open_ and its device is told; a real one has its notes dropped and
// is then closed for real.
int Kernel::close(int fd)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto it = open_.find(fd);
        if (it == open_.end()) {
            if (fd >= FirstDescriptor) {
                errno = EBADF;
                return -1;
            }
        } else {
            record(CallKind::Close, it->second.recordedPath);
            // The device was not told of an O_PATH open, so it is not told of the close either,
            // and its opened() and closed() calls stay paired.
            if ((it->second.flags & O_PATH) == 0)
                device = it->second.device;
            open_.erase(it);
        }
    }
    if (device) {
        device->closed();
        return 0;
    }
    if (fd >= FirstDescriptor)
        return 0; // an O_PATH descriptor of a node
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // The notes go before the real close: as soon as that returns, another thread's open may
        // get the same number, and its new entry would be erased here.
        realFiles_.erase(fd);
        shortenedFiles_.erase(fd);
        if (outsideFiles_ != nullptr)
            outsideFiles_->closed(fd);
    }
    return ::close(fd);
}

// Gives null for a real file, an unknown descriptor and one opened with O_PATH; callers tell these
// apart by FirstDescriptor. `position`, if asked for, points into the entry in open_, so it is
// good only while the descriptor stays open.
std::shared_ptr<Device> Kernel::deviceOf(int fd, off_t** position)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = open_.find(fd);
    if (it == open_.end() || (it->second.flags & O_PATH) != 0)
        return nullptr;
    if (position != nullptr)
        *position = &it->second.position;
    return it->second.device;
}

int Kernel::ioctl(int fd, unsigned long request, void* argument)
{
    std::shared_ptr<Device> device;
    IoctlWatcher watcher;
    std::string path;
    {
        // One lookup of the descriptor gives the device, the record of the
        // call and what a watcher is told.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto open = open_.find(fd);
        if (open != open_.end() && (open->second.flags & O_PATH) == 0) {
            device = open->second.device;
            record(CallKind::Ioctl, open->second.recordedPath, request).openFlags = open->second.flags;
            // The watcher is copied so that it can be called after the lock is released. The path
            // is copied only when someone will be told it.
            if (ioctlWatcher_) {
                watcher = ioctlWatcher_;
                path = open->second.path;
            }
        }
    }
    if (!device) {
        if (fd >= FirstDescriptor) {
            errno = EBADF;
            return -1;
        }
        // A real file (a regular file under the root) answers only the
        // inode-flag requests.
        int result = -1;
        // True means the request was an inode-flag one and `result` holds the answer, with errno
        // set if it failed. Any other request on a real file gets ENOTTY.
        if (fileFlagRequest(fd, request, argument, result))
            return result;
        errno = ENOTTY;
        return -1;
    }
    // Told before the gate is asked, so the watcher also hears of requests the gate then refuses.
    if (watcher)
        watcher(path, request);
    // Held to the end of the function, so it spans the device's answer. If it is not open, the
    // call fails with the gate's error and the device is not asked.
    const DeviceRequestGate::Pass pass(deviceRequests_);
    if (!pass.open())
        return errno = DeviceRequestGate::RefusedError, -1;
    int error = 0;
    const int result = device->ioctl(request, argument, error);
    if (result < 0)
        errno = error;
    return result;
}

// For a node, the device reads at the descriptor's own position, which then moves on by what was
// read. For a real file, the read is first cut to the limit set by shortenReads() and then shown
// to the watcher of outside files.
ssize_t Kernel::read(int fd, void* buffer, size_t length)
{
    off_t* position = nullptr;
    std::shared_ptr<Device> device = deviceOf(fd, &position);
    if (!device) {
        if (fd >= FirstDescriptor)
            return errno = EBADF, -1;
        std::unique_lock<std::recursive_mutex> lock(mutex_);
        const auto shortened = shortenedFiles_.find(fd);
        if (shortened != shortenedFiles_.end()) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            // With a limit of 10 bytes and the file at 7, 3 are left, so a read of 8 asks for 3.
            // From 10 on nothing is left, and the read returns 0, like the end of the file.
            const size_t left = at >= 0 && static_cast<size_t>(at) < shortened->second
                                    ? shortened->second - static_cast<size_t>(at)
                                    : 0;
            length = std::min(length, left);
        }
        OutsideFileWatcher* const watcher = outsideFiles_;
        // Released for the real read, which may block on a pipe and would hold up every other
        // thread's calls.
        lock.unlock();
        // Where the read starts, for the watcher (a pipe has no place);
        // the caller's errno is left as it was.
        const int before = errno;
        const off_t at = watcher != nullptr ? ::lseek(fd, 0, SEEK_CUR) : 0;
        errno = before;
        const ssize_t got = ::read(fd, buffer, length);
        if (watcher != nullptr && got > 0 && at >= 0) {
            lock.lock();
            // The watcher may have been taken away or replaced while the lock was released, and
            // the old pointer may not be used then.
            if (outsideFiles_ == watcher)
                watcher->read(fd, buffer, static_cast<size_t>(got), at);
        }
        return got;
    }
    const DeviceRequestGate::Pass pass(deviceRequests_);
    if (!pass.open())
        return errno = DeviceRequestGate::RefusedError, -1;
    int error = 0;
    const ssize_t n = device->read(buffer, length, *position, error);
    // A failed read leaves the position where it was.
    if (n < 0) {
        errno = error;
        return n;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    *position += n;
    return n;
}

// Like read(), with the position kept in open_ for nodes. Writes to real files go straight to the
// system and the watcher is not told.
ssize_t Kernel::write(int fd, const void* buffer, size_t length)
{
    off_t* position = nullptr;
    std::shared_ptr<Device> device = deviceOf(fd, &position);
    if (!device)
        return fd >= FirstDescriptor ? (errno = EBADF, -1) : ::write(fd, buffer, length);
    const DeviceRequestGate::Pass pass(deviceRequests_);
    if (!pass.open())
        return errno = DeviceRequestGate::RefusedError, -1;
    int error = 0;
    const ssize_t n = device->write(buffer, length, *position, error);
    if (n < 0) {
        errno = error;
        return n;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    *position += n;
    return n;
}

// Reads at the given offset and leaves the descriptor's position alone, which is why deviceOf() is
// not asked for it.
ssize_t Kernel::pread(int fd, void* buffer, size_t length, off_t offset)
{
    std::shared_ptr<Device> device = deviceOf(fd, nullptr);
    if (!device) {
        if (fd >= FirstDescriptor)
            return errno = EBADF, -1;
        const ssize_t got = ::pread(fd, buffer, length, offset);
        if (got > 0) {
            // The watcher's own work may change errno, so the caller gets back the value the read
            // left.
            const int saved = errno;
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            if (outsideFiles_ != nullptr)
                outsideFiles_->read(fd, buffer, static_cast<size_t>(got), offset);
            errno = saved;
        }
        return got;
    }
    const DeviceRequestGate::Pass pass(deviceRequests_);
    if (!pass.open())
        return errno = DeviceRequestGate::RefusedError, -1;
    int error = 0;
    const ssize_t n = device->read(buffer, length, offset, error);
    if (n < 0)
        errno = error;
    return n;
}

// The counterpart of pread(): the offset comes from the caller and the descriptor's position does
// not move.
ssize_t Kernel::pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    std::shared_ptr<Device> device = deviceOf(fd, nullptr);
    if (!device)
        return fd >= FirstDescriptor ? (errno = EBADF, -1) : ::pwrite(fd, buffer, length, offset);
    const DeviceRequestGate::Pass pass(deviceRequests_);
    if (!pass.open())
        return errno = DeviceRequestGate::RefusedError, -1;
    int error = 0;
    const ssize_t n = device->write(buffer, length, offset, error);
    if (n < 0)
        errno = error;
    return n;
}

// Needs no privileges: an empty regular file stands in the tree, and the entry in nodes_ makes it
// a device. Fails with EACCES outside the root, EEXIST if the path is taken and ENOENT without a
// parent folder.
int Kernel::mknod(const std::string& path, mode_t mode, dev_t device)
{
    const std::string kpath = kernelPath(path);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record(CallKind::Mknod, recordedPath(kpath.empty() ? path : kpath), 0, static_cast<uint64_t>(device));
    if (kpath.empty()) {
        errno = EACCES; // nothing outside the simulated root is touched
        return -1;
    }
    if (exists(kpath)) {
        errno = EEXIST;
        return -1;
    }
    if (!fs::exists(fs::path(path).parent_path())) {
        errno = ENOENT;
        return -1;
    }
    // The node's file, made as the kernel makes it: refused on a full file
    // system.
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0 || ::close(made) != 0)
        return -1;
    std::shared_ptr<Device> answer;
    if (S_ISCHR(mode)) {
        auto it = characterDevices_.find(device);
        if (it != characterDevices_.end())
            answer = it->second;
    }
    // A number no device was registered for still gives a node that opens. The plain Device behind
    // it answers ioctls with ENOTTY and reads and writes with EINVAL.
    if (answer)
        nodes_[kpath] = Node{answer, device};
    else
        nodes_[kpath] = Node{std::make_shared<Device>(), device};
    ++nodeChanges;
    return 0;
}

// The part unlink() and unlinkAt() share: records the call, refuses an immutable file with EPERM,
// and otherwise forgets the node and flags. Removing the real file is left to the caller.
bool Kernel::takenAway(const std::string& path)
{
    const std::string kpath = kernelPath(path);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record(CallKind::Unlink, recordedPath(kpath.empty() ? path : kpath));
    auto fileFlags = fileFlags_.find(kpath);
    if (fileFlags != fileFlags_.end() && (fileFlags->second & FS_IMMUTABLE_FL) != 0) {
        errno = EPERM;
        return false;
    }
    // Without this, a new file made under the same name would begin with the old one's flags.
    fileFlags_.erase(kpath);
    if (nodes_.erase(kpath) != 0)
        ++nodeChanges;
    return true;
}

int Kernel::unlink(const std::string& path)
{
    if (!takenAway(path))
        return -1;
    return ::unlink(path.c_str());
}

int Kernel::stat(const std::string& path, struct stat& info)
{
    const int result = ::stat(path.c_str(), &info);
    if (result == 0) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        std::error_code ignored;
        // stat() follows links, so the node is looked up by the resolved path: a link in the tree
        // that leads to a node reports the node's type and number. If that path is not in the
        // tree, the path as given is tried.
        const std::string kpath = kernelPath(fs::canonical(path, ignored).string());
        auto node = nodes_.find(kpath.empty() ? kernelPath(path) : kpath);
        if (node != nodes_.end()) {
            info.st_mode = (info.st_mode & ~S_IFMT) | (node->second.block ? S_IFBLK : S_IFCHR);
            info.st_rdev = node->second.number;
        }
    }
    return result;
}

int Kernel::fstat(int fd, struct stat& info)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto open = open_.find(fd);
    // A node's descriptor has no real file behind it, so the answer is built from nothing: type,
    // mode 0600 and device number, all else zero. If the node was unlinked while open, it shows as
    // a character device with number 0.
    if (open != open_.end()) {
        info = {};
        auto node = nodes_.find(open->second.path);
        const bool block = node != nodes_.end() && node->second.block;
        info.st_mode = (block ? S_IFBLK : S_IFCHR) | 0600;
        info.st_rdev = node != nodes_.end() ? node->second.number : 0;
        return 0;
    }
    // Every descriptor below the simulated ones is a real file the
    // program opened (inside the root or not).
    if (realFiles_.count(fd) != 0 || (fd >= 0 && fd < FirstDescriptor))
        return ::fstat(fd, &info);
    errno = EBADF;
    return -1;
}

int Kernel::lstat(const std::string& path, struct stat& info)
{
    const int result = ::lstat(path.c_str(), &info);
    // A link is left as a link here, even one that leads to a node; only the node's own file gets
    // a device's type.
    if (result == 0 && S_ISREG(info.st_mode)) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto node = nodes_.find(kernelPath(path));
        if (node != nodes_.end()) {
            info.st_mode = (info.st_mode & ~S_IFMT) | (node->second.block ? S_IFBLK : S_IFCHR);
            info.st_rdev = node->second.number;
        }
    }
    return result;
}

// Succeeds only if the whole range lies in one block given to setPhysicalMemory(); a range running
// across two blocks fails even if they touch. On failure the buffer is left alone.
bool Kernel::readPhysicalMemory(uint64_t address, void* buffer, size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (buffer == nullptr || length == 0)
        return false;
    for (const auto& [start, bytes] : memory_) {
        // Written with differences, so that no sum can overflow near the top of the address range.
        // With 16 bytes at 0xF0000, a read at 0xF0004 can take 12 bytes, while 13 are refused.
        if (address >= start && address - start <= bytes.size() && length <= bytes.size() - (address - start)) {
            std::memcpy(buffer, bytes.data() + (address - start), length);
            return true;
        }
    }
    return false;
}

void Kernel::setEffectiveUserId(uid_t user)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    effectiveUser_ = user;
}

uid_t Kernel::effectiveUserId()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return effectiveUser_;
}

void Kernel::sync()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The call is only noted; nothing is flushed.
    record(CallKind::Sync, 0);
}

bool Kernel::sharedLibraryPresent(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& library : libraries_)
        if (library == path)
            return true;
    return false;
}

// Makes the library both present and loadable. The overload with a path alone makes it present
// only, so loadSharedLibrary() gives null for it.
void Kernel::addSharedLibrary(const std::string& path, const std::string& linkTarget,
                              std::map<std::string, void*> symbols)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    libraries_.push_back(path);
    loadableLibraries_[path] = Library{linkTarget, std::move(symbols)};
}

namespace {

// Holds its own copy of the symbol table, so it does not depend on the kernel that made it. The
// addresses in the table are not owned.
class SimulatedLibrary : public Platform::SharedLibrary {
public:
    explicit SimulatedLibrary(std::map<std::string, void*> symbols) : symbols_(std::move(symbols)) {}
    void* symbol(const std::string& name) override
    {
        auto it = symbols_.find(name);
        return it == symbols_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, void*> symbols_;
};

} // namespace

std::unique_ptr<Platform::SharedLibrary> Kernel::loadSharedLibrary(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Recorded before the lookup, so that failed loads show in calls() as well.
    record(CallKind::Dlopen, recordedPath(path));
    auto it = loadableLibraries_.find(path);
    if (it == loadableLibraries_.end())
        return nullptr;
    return std::unique_ptr<Platform::SharedLibrary>(new SimulatedLibrary(it->second.symbols));
}

std::string Kernel::readLink(const std::string& path, std::size_t limit)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Registered libraries come first, since they need no file on disk for their link to be
        // read.
        auto it = loadableLibraries_.find(path);
        if (it != loadableLibraries_.end())
            return it->second.linkTarget.substr(0, limit);
    }
    // A link among the root's own files, as lstat sees them.
    std::vector<char> target(limit + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), limit);
    // readlink() adds no null byte, so the length it returns decides where the text ends. A
    // failure gives an empty string.
    return length <= 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(length));
}

void Kernel::setFileFlags(const std::string& path, int flags)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    fileFlags_[fs::path(path).lexically_normal().string()] = flags;
}

int Kernel::fileFlags(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = fileFlags_.find(fs::path(path).lexically_normal().string());
    return it == fileFlags_.end() ? 0 : it->second;
}

// Returns false for a request or descriptor it does not deal with, leaving the error to the
// caller. Otherwise it returns true with the system call's return value in `result`. The flags
// live in fileFlags_ and the real file's own are not touched.
bool Kernel::fileFlagRequest(int fd, unsigned long request, void* argument, int& result)
{
    if (request != FS_IOC_GETFLAGS && request != FS_IOC_SETFLAGS)
        return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto file = realFiles_.find(fd);
    if (file == realFiles_.end())
        return false;
    record(CallKind::Ioctl, recordedPath(file->second), request);
    if (argument == nullptr) {
        errno = EFAULT;
        result = -1;
        return true;
    }
    int& flags = *static_cast<int*>(argument);
    if (request == FS_IOC_GETFLAGS)
        flags = fileFlags_.count(file->second) != 0 ? fileFlags_[file->second] : 0;
    else
        fileFlags_[file->second] = flags;
    result = 0;
    return true;
}

// Adds the whole time to the virtual clock and to the total slept, while little or no real time
// passes.
void Kernel::sleepMicroseconds(uint64_t microseconds)
{
    uint64_t pace = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        record(CallKind::Sleep, 0, 0, microseconds);
        slept_ += microseconds;
        // At most the set pace is really waited: with a pace of 1000, a sleep of 5,000,000 takes
        // 1000 real microseconds and one of 200 takes 200. A pace of 0 means no real wait.
        pace = std::min(sleepPace_, microseconds);
    }
    clock_->sleep(microseconds);
    // Done after the lock is released, so other threads can go on calling the kernel meanwhile.
    if (pace != 0)
        std::this_thread::sleep_for(std::chrono::microseconds(pace));
}

void Kernel::paceSleeps(uint64_t realMicroseconds)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sleepPace_ = realMicroseconds;
}

uint64_t Kernel::monotonicMicroseconds() { return clock_->now(); }

std::time_t Kernel::wallClock()
{
    // A fixed moment (2026-01-01 00:00:00 UTC) moved on by the virtual clock.
    return static_cast<std::time_t>(1767225600 + clock_->now() / 1000000);
}

std::clock_t Kernel::processorClock() { return ::clock(); }

int Kernel::hostName(std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    name = hostName_;
    return 0;
}

void Kernel::setHostName(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    hostName_ = name;
}

namespace {

// The kernel of the innermost living Environment, or null when there is none. It does not own the
// kernel.
std::atomic<Kernel*> installed{nullptr};

// Built at the first call of active() with no Environment in place, so a program that always has
// one makes no extra root.
Kernel& processDefault()
{
    static Kernel kernel;
    return kernel;
}

} // namespace

Kernel& active()
{
    Kernel* kernel = installed.load();
    return kernel != nullptr ? *kernel : processDefault();
}

// Makes a kernel and puts it in place in one step, keeping the one it replaced. kernel_ has to be
// initialized before previous_, whose initializer reads it.
Environment::Environment() : kernel_(std::make_unique<Kernel>()), previous_(installed.exchange(kernel_.get())) {}

// Puts the earlier kernel back before kernel_ is destroyed, so active() does not return a dead
// one. Nested environments have to end in the reverse order of their making, or a destroyed kernel
// would be put back.
Environment::~Environment() { installed.store(previous_); }

} // namespace Sim
