#include "frontend/commands/logs/SupportArchiveFiles.h"

#include "common/streams/ProgramFileWriting.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace SupportArchive {

namespace {

constexpr mode_t FolderMode = 0775;
constexpr mode_t FileMode = 0664;
constexpr std::size_t CopyChunk = 65536;

Platform::Kernel& kernel() { return Platform::current(); }

// The folder `name` in the folder held as `folder`, made when missing and
// never a link: held (O_PATH), or -1 with the reason in `error` (ELOOP for
// a link in its place, ENOTDIR for anything else that is no folder).
int holdFolderIn(int folder, const std::string& name, int& error)
{
    if (kernel().makeFolderAt(folder, name, FolderMode) != 0 && errno != EEXIST) {
        error = errno;
        return -1;
    }
    const int held = kernel().openAt(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (held >= 0)
        return held;
    error = errno;
    struct stat info {};
    if (kernel().statAt(folder, name, info, AT_SYMLINK_NOFOLLOW) == 0)
        error = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    return -1;
}

// Empties the folder open at `fd` (on device `device`) and closes it.
void emptyFolder(int fd, dev_t device)
{
    std::vector<std::string> names;
    if (kernel().folderEntries(fd, names) != 0) {
        kernel().close(fd);
        return;
    }
    for (const std::string& name : names) {
        struct stat info {};
        if (kernel().statAt(fd, name, info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            kernel().unlinkAt(fd, name);
            continue;
        }
        if (info.st_dev != device)
            continue; // another file system mounted below: left alone
        const int child = kernel().openAt(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            continue;
        emptyFolder(child, device);
        kernel().removeFolderAt(fd, name);
    }
    kernel().close(fd);
}

} // namespace

bool ArchiveFolders::hold(const std::string& target, int& error)
{
    release();
    error = 0;
    if (target.empty()) {
        error = supportError_ = ENOENT;
        return false;
    }
    // The target and its parents: the user's path, its links the kernel's.
    for (std::size_t at = 1; at <= target.size(); ++at) {
        if (at != target.size() && target[at] != '/')
            continue;
        if (kernel().makeFolder(target.substr(0, at), FolderMode) != 0 && errno != EEXIST) {
            error = supportError_ = errno;
            return false;
        }
    }
    const int folder = kernel().open(target, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = supportError_ = errno;
        return false;
    }
    // "Support" itself is looked up in the target found, as a folder of
    // its own and not a link to one.
    support_ = holdFolderIn(folder, "Support", error);
    kernel().close(folder);
    supportError_ = support_ < 0 ? error : 0;
    return support_ >= 0;
}

int ArchiveFolders::part(const std::string& part, int& error)
{
    error = 0;
    if (support_ < 0) {
        error = supportError_;
        return -1;
    }
    for (const auto& held : parts_)
        if (held.first == part)
            return held.second;
    const int folder = holdFolderIn(support_, part, error);
    if (folder >= 0)
        parts_.emplace_back(part, folder);
    return folder;
}

void ArchiveFolders::release()
{
    for (const auto& held : parts_)
        kernel().close(held.second);
    parts_.clear();
    if (support_ >= 0)
        kernel().close(support_);
    support_ = -1;
    supportError_ = ENOENT;
}

bool removeTree(const std::string& path)
{
    struct stat info {};
    if (kernel().lstat(path, info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return kernel().unlink(path) == 0;
    const int fd = kernel().open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    emptyFolder(fd, info.st_dev);
    return kernel().removeFolder(path) == 0;
}

bool writableTarget(const std::string& path)
{
    std::string probe = path;
    while (probe.size() > 1 && probe.back() == '/')
        probe.pop_back();
    for (;;) {
        struct stat info {};
        if (kernel().stat(probe, info) == 0)
            return S_ISDIR(info.st_mode) && kernel().access(probe, W_OK | X_OK) == 0;
        if (errno != ENOENT)
            return false;
        const std::size_t slash = probe.find_last_of('/');
        if (slash == std::string::npos)
            probe = ".";
        else
            probe = slash == 0 ? "/" : probe.substr(0, slash);
    }
}

namespace {

// Opens the source for reading: a regular file of that very name only (a
// link at the name is not followed; a pipe, device node or folder there
// is refused unopened, never waited on); -1 otherwise, with the reason in
// `error`. `info` receives its status.
int openSource(const std::string& from, struct stat& info, int& error)
{
    const int fd = Common::openExistingProgramFile(from, O_RDONLY | O_NOCTTY, error);
    if (fd < 0)
        return -1;
    if (kernel().fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        error = EINVAL;
        kernel().close(fd);
        return -1;
    }
    return fd;
}

// The rest of `from` into `to`; false when a read or a write failed.
bool pump(int from, Common::ReplacedFile& to)
{
    std::unique_ptr<char[]> chunk(new char[CopyChunk]);
    for (;;) {
        const ssize_t got = kernel().read(from, chunk.get(), CopyChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!to.write(chunk.get(), static_cast<std::size_t>(got)))
            return false;
    }
}

} // namespace

bool readableSource(const std::string& from, int& error)
{
    struct stat info {};
    const int fd = openSource(from, info, error);
    if (fd < 0)
        return false;
    kernel().close(fd);
    return true;
}

Copied copyFile(const std::string& from, const ArchiveFile& to, int& error)
{
    error = 0;
    struct stat info {};
    int unread = 0;
    const int source = openSource(from, info, unread);
    if (source < 0)
        return Copied::NoSource;
    if (to.folder < 0) {
        kernel().close(source);
        error = to.error != 0 ? to.error : EBADF;
        return Copied::NotWritten;
    }
    Common::ReplacedFile target(to.folder, to.name, to.path, info.st_mode & 0777);
    const bool pumped = pump(source, target);
    const int readError = errno;
    kernel().close(source);
    // A source that could not be read to its end is no whole copy either.
    if (!pumped && target.error() == 0) {
        error = readError != 0 ? readError : EIO;
        return Copied::NotWritten;
    }
    if (!target.commit()) {
        error = target.error();
        return Copied::NotWritten;
    }
    return Copied::Whole;
}

bool appendFile(const std::string& from, Common::ReplacedFile& to, int& error)
{
    struct stat info {};
    error = 0;
    const int source = openSource(from, info, error);
    if (source < 0)
        return false;
    const bool copied = pump(source, to);
    kernel().close(source);
    return copied;
}

bool writeFile(const ArchiveFile& to, const void* data, std::size_t length, int& error)
{
    if (to.folder < 0) {
        error = to.error != 0 ? to.error : EBADF;
        return false;
    }
    Common::ReplacedFile file(to.folder, to.name, to.path, FileMode);
    const bool whole = file.write(data, length) && file.commit();
    error = whole ? 0 : file.error();
    return whole;
}

bool leftOut(int error)
{
    return Common::refusedUnopened(error, ArchiveNames) || error == EISDIR;
}

bool folderEntries(const std::string& path, std::vector<std::string>& names)
{
    const int fd = kernel().open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool listed = kernel().folderEntries(fd, names) == 0;
    kernel().close(fd);
    return listed;
}

} // namespace SupportArchive
