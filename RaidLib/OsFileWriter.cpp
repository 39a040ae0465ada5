#include "RaidLib/OsFileWriter.h"

#include "platform/Kernel.h"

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

void lockWhole(int fd, int operation)
{
    if (fd == -1)
        return;
    while (::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

} // namespace

bool osFileWriter::Open(const char* path, const char* mode, bool followLinks)
{
    if (stream != nullptr || path == nullptr)
        return IsOpen();
    const int flags = openFlags(mode);
    if (flags == -1)
        return false;
    const int descriptor =
        Platform::current().open(path, flags | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), CreateMode);
    if (descriptor < 0)
        return false;
    FILE* opened = ::fdopen(descriptor, mode);
    if (opened == nullptr) {
        ::close(descriptor);
        return false;
    }
    if (!buffer_)
        buffer_.reset(new (std::nothrow) char[BufferSize]);
    if (buffer_)
        std::setvbuf(opened, buffer_.get(), _IOFBF, BufferSize);
    stream = opened;
    fd = descriptor;
    appending_ = mode[0] == 'a';
    return true;
}

void osFileWriter::Close()
{
    if (stream == nullptr)
        return;
    std::fclose(stream);
    stream = nullptr;
    fd = -1;
}

unsigned osFileWriter::Write(const void* data, unsigned len)
{
    if (stream == nullptr || data == nullptr || len == 0)
        return 0;
    return static_cast<unsigned>(std::fwrite(data, 1, len, stream));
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
    if (stream == nullptr || fmt == nullptr)
        return 0;
    const int written = std::vfprintf(stream, fmt, args);
    return written < 0 ? 0 : written;
}

void osFileWriter::Flush()
{
    if (stream != nullptr)
        std::fflush(stream);
}

void osFileWriter::SeekEnd()
{
    if (stream != nullptr && !appending_)
        std::fseek(stream, 0, SEEK_END);
}

uint64_t osFileWriter::Size() const
{
    struct stat info;
    if (stream == nullptr || ::fstat(fd, &info) != 0)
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

void osFileWriter::Lock()
{
    if (stream != nullptr)
        lockWhole(fd, LOCK_EX);
}

void osFileWriter::UnLock()
{
    if (stream != nullptr)
        lockWhole(fd, LOCK_UN);
}

osFileLockGrabber::osFileLockGrabber(FILE* stream) : fd(stream ? ::fileno(stream) : -1)
{
    Lock();
}

void osFileLockGrabber::Lock() { lockWhole(fd, LOCK_EX); }

void osFileLockGrabber::UnLock() { lockWhole(fd, LOCK_UN); }
