#include "common/streams/ReplacedFile.h"

#include "common/streams/LogLock.h"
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

// A name beside `name` (a name in its folder) that only this process
// makes: its process id and a number of its own. `alone`: the mark
// without the name, for a name too long to take more.
std::string temporaryName(const std::string& name, unsigned number, bool alone)
{
    const std::string mark =
        UnfinishedMark + std::to_string(Platform::current().processId()) + "-" + std::to_string(number);
    return alone ? mark : name + mark;
}

// The same file: device and inode, and of the same kind (an inode freed
// by a file removed is taken at once by the next one made, a link say).
bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino &&
           (one.st_mode & S_IFMT) == (other.st_mode & S_IFMT);
}

// The folder a file found at `resolved` (its full path, as the kernel
// names it) is in, held, and only while that folder has the very file
// `file` under its name there: a folder reached through a link put on the
// way since is not the file's. -1 with errno (ESTALE for a name that
// stands for another file now).
int openFolderHolding(const std::string& resolved, const struct stat& file, std::string& name)
{
    const int folder = Common::openFolderOf(resolved, name);
    if (folder < 0)
        return -1;
    struct stat there {};
    if (Platform::current().statAt(folder, name, there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(there, file)) {
        Platform::current().close(folder);
        errno = ESTALE;
        return -1;
    }
    return folder;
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
    if (numbers.substr(0, dash) == std::to_string(Platform::current().processId()))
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
    : target_(path), links_(links)
{
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    // The kernel resolves the folders on the way once; the name is then
    // looked up in the folder it found, which is held from here on.
    std::string name;
    const int folder = openFolderOf(path, name);
    if (folder < 0) {
        error_ = errno != 0 ? errno : ENOENT;
        return;
    }
    if (findIn(folder, name, links))
        make(mode);
}

ReplacedFile::ReplacedFile(const LockedFile& locked, mode_t mode) : target_(locked.path()), lockedFile_(true)
{
    if (!locked.isOpen()) {
        error_ = EBADF;
        return;
    }
    folder_ = openFolderHolding(locked.resolvedPath(), locked.info(), name_);
    if (folder_ < 0) {
        error_ = errno != 0 ? errno : ESTALE;
        return;
    }
    replaced_ = locked.info();
    replaces_ = true;
    make(mode);
}

ReplacedFile::ReplacedFile(const LockedFile& locked, const std::string& name, mode_t mode)
    : target_(name), links_(NamedFile::Links::Refused), heldFolder_(true)
{
    if (!locked.isOpen()) {
        error_ = EBADF;
        return;
    }
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        error_ = EINVAL;
        return;
    }
    // A descriptor of its own of the folder the locked file was named in
    // (not the one a link at that name leads to), while the name there
    // still leads to the locked file.
    folder_ = Platform::current().openAt(locked.folder(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error_ = errno != 0 ? errno : EBADF;
        return;
    }
    struct stat named {};
    if (Platform::current().statAt(folder_, locked.name(), named, 0) != 0 || !sameFile(named, locked.info())) {
        error_ = ESTALE;
        return;
    }
    target_ = locked.path().substr(0, locked.path().size() - locked.name().size()) + name;
    name_ = name;
    // The name itself, never where a link at it leads: a regular file or
    // a link there is replaced as a name of this folder, and nothing
    // outside the folder is written or looked at.
    struct stat entry {};
    if (Platform::current().statAt(folder_, name_, entry, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
            error_ = S_ISDIR(entry.st_mode) ? EISDIR : EINVAL;
            return;
        }
        replaced_ = entry;
        replaces_ = true;
    } else if (errno != ENOENT) {
        error_ = errno != 0 ? errno : ENOENT;
        return;
    }
    // It stands for the locked file, whatever it replaces: that file's
    // owner, group, permissions and access list, not the old one's.
    standsFor_ = locked.info();
    standsForList_ = AccessList::of(locked.descriptor());
    standing_ = true;
    make(mode);
}

bool ReplacedFile::findIn(int folder, const std::string& name, NamedFile::Links links)
{
    // The name is looked up in the folder held. A regular file is replaced
    // where it is, in its own folder, so that the links that name it stay;
    // a plain name that is free is made. Anything else (a link it refuses,
    // a link to nothing, a device, a pipe, a folder) is refused before
    // anything is made.
    for (int lookups = 0; lookups < NameTries; ++lookups) {
        const NamedFile named(folder, name, links);
        if (named.found() == NamedFile::Found::Refused) {
            Platform::current().close(folder);
            error_ = named.error();
            return false;
        }
        if (named.found() == NamedFile::Found::Nothing) {
            folder_ = folder;
            name_ = name;
            return true;
        }
        // The name itself, or a link the kernel followed to a file in
        // another folder: then that file's folder is held in its place.
        struct stat entry {};
        if (Platform::current().statAt(folder, name, entry, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(entry, named.info())) {
            folder_ = folder;
            name_ = name;
        } else {
            const std::string resolved = named.resolvedPath();
            folder_ = resolved.empty() ? -1 : openFolderHolding(resolved, named.info(), name_);
            if (folder_ < 0) {
                // The file found lost its name since (another writer's
                // whole file took it): the name is looked up anew.
                struct stat now {};
                const int failure = errno != 0 ? errno : ENOENT;
                if (Platform::current().statAt(folder, name, now, 0) == 0 && sameFile(now, named.info())) {
                    Platform::current().close(folder);
                    error_ = failure;
                    return false;
                }
                continue;
            }
            Platform::current().close(folder);
        }
        replaced_ = named.info();
        replaces_ = true;
        return true;
    }
    Platform::current().close(folder);
    error_ = ENOENT;
    return false;
}

void ReplacedFile::make(mode_t mode)
{
    // Exclusive: a name another writer made (or one left by a killed run)
    // is never opened, emptied or taken over.
    int failure = 0;
    bool alone = false;
    for (int tries = 0; tries < NameTries && fd_ < 0; ++tries) {
        temporary_ = temporaryName(name_, made++, alone);
        fd_ = Platform::current().openAt(folder_, temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         replaces_ || standing_ ? 0600 : mode);
        failure = fd_ < 0 ? errno : 0;
        if (failure == ENAMETOOLONG && !alone)
            alone = true;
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
    lockFd_ = reopenFound(fd_, folder_, temporary_, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Nobody but a reader that opened the new file meanwhile can hold its
    // lock: past the wait, the file is written unmarked, and readers
    // gathering the folder take it for a file like any other.
    if (lockFd_ >= 0)
        (void)Platform::current().lockFileWithin(lockFd_, LOCK_EX, LogLockWaitMicroseconds);
    struct stat info {};
    if (Platform::current().fstat(fd_, info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    // Nothing is written before the new file has the access it keeps: it
    // is its writer's alone (0600) until its owner, its access list and
    // then its mode are given, so that nobody the old file (or the file it
    // stands for) kept out can open it meanwhile.
    if (standing_)
        keepAccess(standsFor_, standsForList_);
    else if (replaces_)
        keepAccess(replaced_, replacedAccessList());
}

AccessList ReplacedFile::replacedAccessList() const
{
    const int fd = Platform::current().openAt(folder_, name_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return AccessList::unknown();
    struct stat info {};
    const bool same = Platform::current().fstat(fd, info) == 0 && sameFile(info, replaced_);
    const AccessList list = same ? AccessList::of(fd) : AccessList::unknown();
    Platform::current().close(fd);
    return list;
}

void ReplacedFile::keepAccess(const struct stat& replaced, const AccessList& list)
{
    struct stat info {};
    if (Platform::current().fstat(fd_, info) != 0)
        return;
    // The replaced file keeps its owner and group: the administrator may
    // give both, any other writer at least the group when it is a member.
    // Neither refusal spoils the file: what is refused stays the writer's.
    if ((info.st_uid != replaced.st_uid || info.st_gid != replaced.st_gid) &&
        Platform::current().changeOwner(fd_, replaced.st_uid, replaced.st_gid) != 0 &&
        info.st_gid != replaced.st_gid) {
        if (Platform::current().changeOwner(fd_, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
            // Not a member: the group stays the writer's as well.
        }
    }
    // After the owner, which clears the set-id bits (those are not kept on
    // a file written anew): the list first, then the mode, which opens
    // the file to its group and to others only once the list is there.
    list.giveTo(fd_, replaced.st_mode & 0777);
}

ReplacedFile::~ReplacedFile()
{
    if (!committed_)
        discard();
    if (folder_ >= 0)
        Platform::current().close(folder_);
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
    if (!stillTheFileFound()) {
        fail(ESTALE);
        discard();
        return false;
    }
    if (Platform::current().renameAt(folder_, temporary_, name_) != 0) {
        fail(errno);
        discard();
        return false;
    }
    committed_ = true;
    opened_ = false;
    releaseLock();
    return true;
}

bool ReplacedFile::stillTheFileFound()
{
    // Other writers may move their whole files in meanwhile: the name is
    // asked again while it changes under the look.
    for (int looks = 0; looks < NameTries; ++looks) {
        struct stat now {};
        const bool there = Platform::current().statAt(folder_, name_, now, AT_SYMLINK_NOFOLLOW) == 0;
        if (!there && errno != ENOENT)
            return false;
        if (there && replaces_ && sameFile(now, replaced_))
            return true;
        if (lockedFile_)
            return false;
        // Another file has the name now (another writer's whole file, say),
        // or none: the name given is looked up anew, and the file is put in
        // place only where it still leads.
        if (there ? leadsTo(now) : leadsToFolder())
            return true;
        struct stat after {};
        const bool still = Platform::current().statAt(folder_, name_, after, AT_SYMLINK_NOFOLLOW) == 0;
        if (still == there && (!there || sameFile(now, after)))
            return false;
    }
    return false;
}

bool ReplacedFile::leadsTo(const struct stat& file) const
{
    if (heldFolder_)
        return S_ISREG(file.st_mode); // the name in the folder held: no link, no other kind
    const NamedFile named(target_, links_);
    return named.found() == NamedFile::Found::File && sameFile(file, named.info());
}

bool ReplacedFile::leadsToFolder() const
{
    if (heldFolder_)
        return true;
    std::string name;
    const int folder = openFolderOf(target_, name);
    if (folder < 0)
        return false;
    struct stat found {};
    struct stat held {};
    const bool same = name == name_ && Platform::current().fstat(folder, found) == 0 &&
                      Platform::current().fstat(folder_, held) == 0 && sameFile(found, held);
    Platform::current().close(folder);
    return same;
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
        if (folder_ >= 0 && Platform::current().statAt(folder_, temporary_, info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_dev == device_ && info.st_ino == inode_)
            Platform::current().unlinkAt(folder_, temporary_);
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
