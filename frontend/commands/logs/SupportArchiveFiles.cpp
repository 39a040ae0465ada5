#include "frontend/commands/logs/SupportArchiveFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace SupportArchive {

namespace {

constexpr mode_t FolderMode = 0775;
constexpr mode_t FileMode = 0664;
constexpr std::size_t CopyChunk = 65536;

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Empties the folder open at `fd` (on device `device`) and closes it.
void emptyFolder(int fd, dev_t device)
{
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        if (info.st_dev != device)
            continue; // another file system mounted below: left alone
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            continue;
        emptyFolder(child, device);
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(folder);
}

} // namespace

bool makeFolders(const std::string& target, const std::string& below, int& error)
{
    error = 0;
    if (target.empty()) {
        error = ENOENT;
        return false;
    }
    // The target and its parents: the user's path, its links the kernel's.
    for (std::size_t at = 1; at <= target.size(); ++at) {
        if (at != target.size() && target[at] != '/')
            continue;
        const std::string part = target.substr(0, at);
        if (::mkdir(part.c_str(), FolderMode) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    if (!isFolder(target)) {
        error = ENOTDIR;
        return false;
    }
    // The archive's own folders, one by one: each must be a folder itself,
    // not a link to one.
    std::string path = target.back() == '/' ? target : target + "/";
    for (std::size_t start = 0; start < below.size();) {
        std::size_t end = below.find('/', start);
        if (end == std::string::npos)
            end = below.size();
        path += below.substr(start, end - start);
        struct stat info {};
        if ((::mkdir(path.c_str(), FolderMode) != 0 && errno != EEXIST) || ::lstat(path.c_str(), &info) != 0) {
            error = errno;
            return false;
        }
        if (!S_ISDIR(info.st_mode)) {
            error = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
            return false;
        }
        path += '/';
        start = end + 1;
    }
    return true;
}

bool removeTree(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.c_str()) == 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    emptyFolder(fd, info.st_dev);
    return ::rmdir(path.c_str()) == 0;
}

bool writableTarget(const std::string& path)
{
    std::string probe = path;
    while (probe.size() > 1 && probe.back() == '/')
        probe.pop_back();
    for (;;) {
        struct stat info {};
        if (::stat(probe.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode) && ::access(probe.c_str(), W_OK | X_OK) == 0;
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

// Opens a regular file for reading (never blocking on a pipe or device);
// -1 otherwise. `info` receives its status.
int openSource(const std::string& from, struct stat& info)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The rest of `from` into `to`; false when a read or a write failed.
bool pump(int from, Common::ReplacedFile& to)
{
    std::unique_ptr<char[]> chunk(new char[CopyChunk]);
    for (;;) {
        const ssize_t got = ::read(from, chunk.get(), CopyChunk);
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

Copied copyFile(const std::string& from, const std::string& to, int& error)
{
    error = 0;
    struct stat info {};
    const int source = openSource(from, info);
    if (source < 0)
        return Copied::NoSource;
    Common::ReplacedFile target(to, info.st_mode & 0777, ArchiveNames);
    const bool pumped = pump(source, target);
    const int readError = errno;
    ::close(source);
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

bool appendFile(const std::string& from, Common::ReplacedFile& to)
{
    struct stat info {};
    const int source = openSource(from, info);
    if (source < 0)
        return false;
    const bool copied = pump(source, to);
    ::close(source);
    return copied;
}

bool writeFile(const std::string& path, const void* data, std::size_t length, int& error)
{
    Common::ReplacedFile file(path, FileMode, ArchiveNames);
    const bool whole = file.write(data, length) && file.commit();
    error = whole ? 0 : file.error();
    return whole;
}

bool folderEntries(const std::string& path, std::vector<std::string>& names)
{
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr)
        return false;
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    return true;
}

} // namespace SupportArchive
