#include "common/streams/ReplacedFile.h"

#include "platform/Kernel.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried before giving up when each is taken already.
constexpr int NameTries = 100;

// The files this process made, numbering the next one's name.
std::atomic<unsigned> made{0};

// What every unfinished file's name ends with before its two numbers.
constexpr const char* UnfinishedMark = ".new-";

// A name beside `target` that only this process makes: its process id
// and a number of its own. `inFolder`: the same mark in the target's
// folder without the target's name, for a name too long to take more.
std::string temporaryName(const std::string& target, unsigned number, bool inFolder)
{
    const std::string mark = UnfinishedMark + std::to_string(::getpid()) + "-" + std::to_string(number);
    if (!inFolder)
        return target + mark;
    const size_t slash = target.rfind('/');
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + mark;
}

// True when `text` is one or more decimal digits.
bool allDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

namespace Common {

bool isUnfinishedReplacedFile(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t mark = file.rfind(UnfinishedMark);
    if (mark == std::string::npos)
        return false;
    const std::string numbers = file.substr(mark + std::char_traits<char>::length(UnfinishedMark));
    const size_t dash = numbers.find('-');
    if (dash == std::string::npos || !allDigits(numbers.substr(0, dash)) || !allDigits(numbers.substr(dash + 1)))
        return false;
    // One of this process's own.
    if (numbers.substr(0, dash) == std::to_string(::getpid()))
        return true;
    // Another writer's while it writes: it holds the file's lock. A plain
    // file only; a file of such a name that nobody holds is a file like
    // any other.
    struct stat plain {};
    if (Platform::current().lstat(path, plain) != 0 || !S_ISREG(plain.st_mode))
        return false;
    const NamedFile named(path);
    const int fd = named.open(O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = Platform::current().lockFile(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    Platform::current().close(fd);
    return held;
}

ReplacedFile::ReplacedFile(const std::string& path, mode_t mode, NamedFile::Links links)
    : target_(path), final_(path)
{
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    // The kernel resolves the name. A regular file is replaced where it
    // is, in its own folder, so that the links that name it stay; a plain
    // name that is free is made. Anything else (a link it refuses, a link
    // to nothing, a device, a pipe, a folder) is refused before anything
    // is made.
    struct stat replaced {};
    bool replaces = false;
    // The file found may lose its name before its full path is known:
    // another writer's whole file took it. The name is then looked up
    // anew.
    for (int lookups = 0; lookups < NameTries; ++lookups) {
        final_ = path;
        const NamedFile named(path, links);
        if (named.found() == NamedFile::Found::Refused) {
            error_ = named.error();
            return;
        }
        if (named.found() != NamedFile::Found::File)
            break;
        if (links == NamedFile::Links::Followed)
            final_ = named.resolvedPath();
        if (!final_.empty()) {
            replaced = named.info();
            replaces = true;
            break;
        }
        const int failure = errno != 0 ? errno : ENOENT;
        struct stat now {};
        if (Platform::current().stat(path, now) == 0 && now.st_dev == named.info().st_dev &&
            now.st_ino == named.info().st_ino) {
            error_ = failure;
            return;
        }
    }
    if (final_.empty()) {
        error_ = ENOENT;
        return;
    }
    // Exclusive: a name another writer made (or one left by a killed run)
    // is never opened, emptied or taken over.
    int failure = 0;
    bool inFolder = false;
    for (int tries = 0; tries < NameTries && fd_ < 0; ++tries) {
        temporary_ = temporaryName(final_, made++, inFolder);
        fd_ = Platform::current().open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       replaces ? 0600 : mode);
        failure = fd_ < 0 ? errno : 0;
        if (failure == ENAMETOOLONG && !inFolder)
            inFolder = true;
        else if (failure != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = failure != 0 ? failure : EIO;
        return;
    }
    opened_ = true;
    // Held, on a descriptor of its own that outlives the writing one, until
    // the file has its name or is gone: a reader gathering the folder
    // knows a writer is at work.
    lockFd_ = Platform::current().reopen(fd_, O_RDONLY | O_CLOEXEC);
    while (lockFd_ >= 0 && Platform::current().lockFile(lockFd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (Platform::current().fstat(fd_, info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    if (replaces)
        keepOwnerAndMode(replaced);
}

void ReplacedFile::keepOwnerAndMode(const struct stat& replaced)
{
    struct stat info {};
    if (Platform::current().fstat(fd_, info) != 0)
        return;
    // Another user's file keeps its owner when the administrator writes
    // it; any other writer may keep at least its group when it is a
    // member. Neither refusal spoils the file: it is then the writer's.
    if ((info.st_uid != replaced.st_uid || info.st_gid != replaced.st_gid) &&
        ::fchown(fd_, replaced.st_uid, replaced.st_gid) != 0 && info.st_gid != replaced.st_gid) {
        if (::fchown(fd_, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
            // Not a member: the group stays the writer's as well.
        }
    }
    // Set after the owner, which clears the set-id bits; those are not
    // kept on a file written anew.
    if (::fchmod(fd_, replaced.st_mode & 0777) != 0) {
        // A file system without permissions (or one that refuses them)
        // keeps the mode the file was made with.
    }
}

ReplacedFile::~ReplacedFile()
{
    if (!committed_)
        discard();
}

void ReplacedFile::fail(int error)
{
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
}

bool ReplacedFile::write(const void* data, std::size_t length)
{
    if (fd_ < 0 || error_ != 0) {
        fail(EBADF);
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t wrote = Platform::current().write(fd_, bytes, length);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            fail(wrote < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

ssize_t ReplacedFile::streamWrite(void* cookie, const char* data, std::size_t length)
{
    auto* file = static_cast<ReplacedFile*>(cookie);
    if (!file->write(data, length)) {
        errno = file->error_;
        return 0;
    }
    return static_cast<ssize_t>(length);
}

std::FILE* ReplacedFile::stream()
{
    if (stream_ == nullptr && fd_ >= 0) {
        cookie_io_functions_t functions{};
        functions.write = &ReplacedFile::streamWrite;
        stream_ = ::fopencookie(this, "w", functions);
        if (stream_ == nullptr)
            fail(errno);
    }
    return stream_;
}

bool ReplacedFile::finish()
{
    if (finished_)
        return error_ == 0;
    finished_ = true;
    if (stream_ != nullptr) {
        // Flushes through write(), which keeps any failure.
        if (std::fclose(stream_) != 0)
            fail(errno);
        stream_ = nullptr;
    }
    if (fd_ < 0) {
        fail(EBADF);
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (Platform::current().close(fd) != 0)
        fail(errno);
    return error_ == 0;
}

bool ReplacedFile::commit()
{
    if (committed_)
        return true;
    if (!finish()) {
        discard();
        return false;
    }
    if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    committed_ = true;
    opened_ = false;
    releaseLock();
    return true;
}

void ReplacedFile::discard()
{
    if (stream_ != nullptr) {
        // Nothing more may reach the file: its buffer goes with it.
        fail(ECANCELED);
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (fd_ >= 0) {
        Platform::current().close(fd_);
        fd_ = -1;
    }
    // Only the file this writer made: a name taken since by another file
    // is left alone.
    if (opened_) {
        struct stat info {};
        if (Platform::current().lstat(temporary_, info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
            Platform::current().unlink(temporary_);
        opened_ = false;
    }
    releaseLock();
}

void ReplacedFile::releaseLock()
{
    if (lockFd_ >= 0)
        Platform::current().close(lockFd_);
    lockFd_ = -1;
}

} // namespace Common
