#include "common/streams/LockedFile.h"

#include "common/streams/LogLock.h"
#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>

namespace {

// Times the name may be handed to another file while this one waits for
// its lock before the wait is given up: each one is another run's
// finished write. All of them share the run's one wait for the lock (see
// LogLock.h), however often the name is handed on.
constexpr int HandOverLimit = 10000;

// The open file is still the one the name (in the folder held) stands
// for: not replaced, removed or moved since. `followLinks`: as the kernel
// resolves the name for an open (a link to it names it too); without,
// only the plain name.
bool stillNamed(int folder, const std::string& name, const struct stat& opened, bool followLinks)
{
    struct stat named {};
    const int found = Platform::current().statAt(folder, name, named, followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
    return found == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A refusal to write the file itself, which may still be read.
bool writingRefused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

} // namespace

namespace Common {

LockedFile::LockedFile(const std::string& path, mode_t mode, Opening opening)
    : path_(path)
{
    // The folder is found once and held: the name is looked up, made and
    // checked again in that very folder.
    folder_ = openFolderOf(path, name_);
    if (folder_ < 0) {
        error_ = errno != 0 ? errno : ENOENT;
        return;
    }
    for (int handOvers = 0; handOvers < HandOverLimit; ++handOvers)
        if (open(mode, opening))
            return;
    if (fd_ < 0 && error_ == 0)
        error_ = EAGAIN;
}

LockedFile::~LockedFile()
{
    struct stat now {};
    if (fd_ >= 0 && made_ && Platform::current().fstat(fd_, now) == 0 && now.st_size == 0 &&
        stillNamed(folder_, name_, now, false))
        Platform::current().unlinkAt(folder_, name_);
    lock_.forget();
    if (fd_ >= 0)
        Platform::current().close(fd_);
    if (folder_ >= 0)
        Platform::current().close(folder_);
}

// One try: true when done (open and locked, or failed for good), false
// when the name went to another file while the lock was awaited.
bool LockedFile::open(mode_t mode, Opening opening)
{
    const int flags = O_CLOEXEC | O_NONBLOCK;
    made_ = false;
    writable_ = true;
    int fd = -1;
    {
        // The kernel resolves the name; only a regular file is opened, the
        // very one it found.
        const NamedFile named(folder_, name_);
        switch (named.found()) {
        case NamedFile::Found::Refused:
            error_ = named.error();
            return true;
        case NamedFile::Found::File:
            fd = named.open(O_RDWR | flags);
            if (fd < 0 && writingRefused(errno)) {
                writable_ = false;
                fd = named.open(O_RDONLY | flags);
            }
            break;
        case NamedFile::Found::Nothing:
            if (opening != MadeWhenMissing) {
                error_ = ENOENT;
                return true;
            }
            // Exclusive and not through a link: a link planted at the name
            // since is never followed to make a file where it points.
            fd = Platform::current().openAt(folder_, name_, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | flags, mode);
            if (fd < 0 && errno == EEXIST)
                return false; // made by another writer just now: open that one
            made_ = fd >= 0;
            break;
        }
    }
    if (fd < 0) {
        error_ = errno != 0 ? errno : EIO;
        return true;
    }
    if (Platform::current().fstat(fd, info_) != 0 || !S_ISREG(info_.st_mode)) {
        error_ = S_ISDIR(info_.st_mode) ? EISDIR : EINVAL;
        Platform::current().close(fd);
        return true;
    }
    // A file system that keeps no locks is written as it was before
    // locks: unlocked; so is one another process holds past the run's
    // waits.
    locked_ = lock_.take(fd, path_);
    // The holder before may have put a new file in the name (or removed
    // the one it made), and so may a run that another process's lock kept
    // waiting as long: this one is then no longer the file, locked or not.
    if (!stillNamed(folder_, name_, info_, true)) {
        lock_.forget();
        Platform::current().close(fd);
        return false;
    }
    resolved_ = foundPath(fd, path_);
    if (resolved_.empty()) {
        error_ = errno != 0 ? errno : ENOENT;
        lock_.forget();
        Platform::current().close(fd);
        return true;
    }
    // Its size and owner as they are now that no other run changes them.
    Platform::current().fstat(fd, info_);
    linked_ = !stillNamed(folder_, name_, info_, false);
    fd_ = fd;
    error_ = 0;
    return true;
}

bool LockedFile::read(std::string& contents, std::size_t limit)
{
    contents.clear();
    if (fd_ < 0) {
        if (error_ == 0)
            error_ = EBADF;
        return false;
    }
    // A file larger than the limit is not read at all; one that grows
    // past it meanwhile (a writer that takes no lock) is read no further
    // than one byte past it.
    if (info_.st_size < 0 || static_cast<std::uintmax_t>(info_.st_size) > limit) {
        error_ = EFBIG;
        return false;
    }
    constexpr std::size_t Chunk = 65536;
    std::string chunk;
    for (;;) {
        const std::size_t wanted = std::min(Chunk, limit - std::min(limit, contents.size()) + 1);
        if (!readPart(chunk, static_cast<off_t>(contents.size()), wanted)) {
            contents.clear();
            return false;
        }
        if (chunk.empty())
            return true;
        contents += chunk;
        if (contents.size() > limit) {
            error_ = EFBIG;
            contents.clear();
            return false;
        }
    }
}

bool LockedFile::readPart(std::string& part, off_t offset, std::size_t length)
{
    part.clear();
    if (fd_ < 0) {
        error_ = EBADF;
        return false;
    }
    part.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t done = Platform::current().pread(fd_, &part[got], length - got,
                                                       offset + static_cast<off_t>(got));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            error_ = errno != 0 ? errno : EIO;
            part.clear();
            return false;
        }
        if (done == 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    part.resize(got);
    return true;
}

bool LockedFile::writeAt(const char* bytes, std::size_t length, off_t offset, std::size_t& wrote)
{
    wrote = 0;
    while (wrote < length) {
        const ssize_t done = Platform::current().pwrite(fd_, bytes + wrote, length - wrote,
                                                        offset + static_cast<off_t>(wrote));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            error_ = done < 0 && errno != 0 ? errno : ENOSPC;
            return false;
        }
        wrote += static_cast<std::size_t>(done);
    }
    return true;
}

bool LockedFile::cutAt(off_t length)
{
    while (Platform::current().truncate(fd_, length) != 0) {
        if (errno != EINTR) {
            error_ = errno != 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

LockedFile::Rewrite LockedFile::rewrite(const std::string& was, const std::string& next)
{
    if (fd_ < 0 || !writable_) {
        error_ = fd_ < 0 ? EBADF : EACCES;
        return Rewrite::Unchanged;
    }
    error_ = 0;
    const std::size_t kept = std::min(was.size(), next.size());
    std::size_t wrote = 0;
    // The new end first: what does not fit is taken back.
    if (next.size() > was.size() &&
        !writeAt(next.data() + kept, next.size() - kept, static_cast<off_t>(kept), wrote)) {
        const int full = error_;
        if (!cutAt(static_cast<off_t>(kept)))
            return Rewrite::Damaged;
        error_ = full;
        return Rewrite::Unchanged;
    }
    // Then the bytes that change within the length both share.
    const auto differ = std::mismatch(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(kept), next.begin());
    const std::size_t first = static_cast<std::size_t>(differ.first - was.begin());
    std::size_t last = kept;
    while (last > first && was[last - 1] == next[last - 1])
        --last;
    if (last > first && !writeAt(next.data() + first, last - first, static_cast<off_t>(first), wrote)) {
        // Nothing was overwritten: the file is as it was once the new end
        // is taken back.
        const int refused = error_;
        if (wrote != 0 || (next.size() > was.size() && !cutAt(static_cast<off_t>(was.size()))))
            return Rewrite::Damaged;
        error_ = refused;
        return Rewrite::Unchanged;
    }
    if (next.size() < was.size() && !cutAt(static_cast<off_t>(next.size())))
        return Rewrite::Damaged;
    return Rewrite::Done;
}

} // namespace Common
