#include "RaidLib/locks/OsFileWriter.h"

#include "common/streams/ProgramFileWriting.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "platform/SameNode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open(2) flags of a stdio mode text; -1 for a text that is not one.
int openFlags(const char* mode)
{
    if (mode == nullptr)
        return -1;
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
    }
}

// True when a file of `size` bytes has reached the process's file-size
// limit.
bool atSizeLimit(uint64_t size)
{
    uint64_t limit = 0;
    return Platform::current().fileSizeLimit(limit) && size >= limit;
}

// Opens a file of the program's own name by the rule of such names (see
// ProgramFileWriting.h): a regular file of that very name only, a link at
// the name, a folder, a device node, a pipe or a socket refused unopened
// (never waited on); a free name made (0600) only for a mode that makes
// one. -1 with errno otherwise.
int openOwnName(const char* path, int flags)
{
    int error = 0;
    int fd = -1;
    if ((flags & O_CREAT) == 0) {
        fd = Common::openExistingProgramFile(path, flags | O_NOCTTY, error);
    } else {
        const Common::Writing writing = (flags & O_APPEND) != 0 ? Common::Writing::Appended
                                        : (flags & O_ACCMODE) == O_RDWR ? Common::Writing::FromStartReadBack
                                                                        : Common::Writing::FromStart;
        fd = Common::openProgramFileForWriting(path, writing, error, osFileWriter::CreateMode);
    }
    if (fd < 0)
        errno = error;
    return fd;
}

void lockWhole(int fd, int operation)
{
    if (fd == -1)
        return;
    while (Platform::current().lockFile(fd, operation) != 0 && errno == EINTR) {
    }
}

} // namespace

bool osFileWriter::Open(const char* path, const char* mode, bool followLinks)
{
    if (IsOpen())
        return true;
    if (!OpenUnbuffered(path, mode, followLinks))
        return false;
    // A name of the program's own opened to append is opened for writing
    // only (see openOwnName): its stream writes only.
    const bool appendOnly = !followLinks && mode[0] == 'a';
    FILE* opened = Platform::descriptorStream(fd, appendOnly ? "a" : mode);
    if (opened == nullptr) {
        Close();
        return false;
    }
    if (!buffer_)
        buffer_.reset(new (std::nothrow) char[BufferSize]);
    if (buffer_)
        std::setvbuf(opened, buffer_.get(), _IOFBF, BufferSize);
    stream = opened;
    return true;
}

bool osFileWriter::OpenUnbuffered(const char* path, const char* mode, bool followLinks)
{
    if (IsOpen())
        return true;
    return openWith(path, openFlags(mode), followLinks);
}

bool osFileWriter::OpenToAppend(const char* path, bool followLinks)
{
    if (IsOpen())
        return true;
    return openWith(path, O_WRONLY | O_APPEND, followLinks);
}

bool osFileWriter::openWith(const char* path, int flags, bool followLinks)
{
    if (path == nullptr || flags == -1)
        return false;
    // A name of the program's own goes through the one opener of such
    // names: neither a link nor anything that is no regular file is opened
    // for it, and a FIFO found there does not hold the open.
    const int descriptor =
        followLinks ? Platform::current().open(path, flags | O_CLOEXEC, CreateMode) : openOwnName(path, flags);
    if (descriptor < 0)
        return false;
    fd = descriptor;
    path_ = path;
    appending_ = (flags & O_APPEND) != 0;
    return true;
}

bool osFileWriter::Close()
{
    // fclose flushes what the stream still holds: a write the disk refuses
    // shows only here.
    bool closed = true;
    // The lock goes before the descriptor it may be held on.
    lock_.forget();
    if (stream != nullptr)
        closed = std::fclose(stream) == 0;
    else if (fd != -1)
        closed = Platform::current().close(fd) == 0;
    stream = nullptr;
    fd = -1;
    return closed;
}

unsigned osFileWriter::Write(const void* data, unsigned len)
{
    if (data == nullptr || len == 0)
        return 0;
    if (stream != nullptr)
        return static_cast<unsigned>(std::fwrite(data, 1, len, stream));
    unsigned written = 0;
    while (fd != -1 && written < len) {
        const ssize_t n = Platform::current().write(fd, static_cast<const char*>(data) + written, len - written);
        if (n > 0)
            written += static_cast<unsigned>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return written;
}

int osFileWriter::AppendWhole(const void* data, unsigned len)
{
    if (stream != nullptr || fd == -1)
        return EBADF;
    if (data == nullptr || len == 0)
        return 0;
    struct stat before {};
    if (Platform::current().fstat(fd, before) != 0)
        return errno != 0 ? errno : EIO;
    const auto* bytes = static_cast<const char*>(data);
    unsigned done = 0;
    int failure = 0;
    while (done < len) {
        // A write that begins at the process's file-size limit would stop
        // the process where its signal is not ignored: the limit is the
        // reason then, for the first write as for the rest.
        if (atSizeLimit(static_cast<uint64_t>(before.st_size) + done)) {
            failure = EFBIG;
            break;
        }
        const ssize_t n = Platform::current().write(fd, bytes + done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 && errno != 0 ? errno : EIO;
            break;
        }
        done += static_cast<unsigned>(n);
    }
    if (failure != 0 && done > 0) {
        while (Platform::current().truncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    }
    return failure;
}

unsigned osFileWriter::WriteText(const char* text)
{
    return text == nullptr ? 0 : Write(text, static_cast<unsigned>(std::strlen(text)));
}

int osFileWriter::Printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int written = VPrintf(fmt, args);
    va_end(args);
    return written;
}

int osFileWriter::VPrintf(const char* fmt, va_list args)
{
    if (!IsOpen() || fmt == nullptr)
        return 0;
    if (stream != nullptr) {
        const int written = std::vfprintf(stream, fmt, args);
        return written < 0 ? 0 : written;
    }
    // Without a stream the text is made first and written as one block.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0)
        return 0;
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
    if (!text)
        return 0;
    std::vsnprintf(text.get(), static_cast<std::size_t>(length) + 1, fmt, args);
    return static_cast<int>(Write(text.get(), static_cast<unsigned>(length)));
}

void osFileWriter::Flush()
{
    if (stream != nullptr)
        std::fflush(stream);
}

void osFileWriter::SeekEnd()
{
    if (appending_)
        return;
    if (stream != nullptr)
        std::fseek(stream, 0, SEEK_END);
    else if (fd != -1)
        Platform::current().seek(fd, 0, SEEK_END);
}

uint64_t osFileWriter::Size() const
{
    struct stat info;
    if (!IsOpen() || Platform::current().fstat(fd, info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

uint64_t osFileWriter::Size(const char* path)
{
    uint64_t size = 0;
    Exists(path, &size);
    return size;
}

bool osFileWriter::Exists(const char* path, uint64_t* size)
{
    struct stat info;
    if (path == nullptr || Platform::current().stat(path, info) != 0)
        return false;
    if (size != nullptr)
        *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool osFileWriter::StillNamed() const
{
    struct stat named {}, opened {};
    return IsOpen() && Platform::current().lstat(path_, named) == 0 &&
           Platform::current().fstat(fd, opened) == 0 && Platform::sameNode(named, opened);
}

bool osFileWriter::Lock()
{
    if (fd == -1)
        return false;
    return lock_.take(fd, path_);
}

void osFileWriter::UnLock() { lock_.release(); }

osFileLockGrabber::osFileLockGrabber(FILE* stream) : fd(Platform::streamDescriptor(stream))
{
    Lock();
}

void osFileLockGrabber::Lock() { lockWhole(fd, LOCK_EX); }

void osFileLockGrabber::UnLock() { lockWhole(fd, LOCK_UN); }
