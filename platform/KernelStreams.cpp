#include "platform/KernelStreams.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace Platform {

namespace {

std::mutex streamsMutex;
std::map<std::FILE*, int>& streamDescriptors()
{
    static std::map<std::FILE*, int> descriptors;
    return descriptors;
}

// The cookie is the descriptor itself, carried in the pointer.
int descriptorOf(void* cookie) { return static_cast<int>(reinterpret_cast<intptr_t>(cookie)); }

ssize_t readStream(void* cookie, char* buffer, size_t length)
{
    ssize_t got;
    do
        got = current().read(descriptorOf(cookie), buffer, length);
    while (got < 0 && errno == EINTR);
    return got;
}

// Writes all it is given, as a stream on a descriptor does; a shorter
// count marks the stream failed, with errno saying why.
ssize_t writeStream(void* cookie, const char* data, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t wrote = current().write(descriptorOf(cookie), data + done, length - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    return static_cast<ssize_t>(done);
}

int seekStream(void* cookie, off64_t* position, int whence)
{
    const off_t at = current().seek(descriptorOf(cookie), static_cast<off_t>(*position), whence);
    if (at < 0)
        return -1;
    *position = at;
    return 0;
}

int closeStream(void* cookie)
{
    const int fd = descriptorOf(cookie);
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        for (auto it = streamDescriptors().begin(); it != streamDescriptors().end(); ++it) {
            if (it->second == fd) {
                streamDescriptors().erase(it);
                break;
            }
        }
    }
    return current().close(fd);
}

int readFlags(const char* mode)
{
    if (mode == nullptr || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0))
        return -1;
    return O_RDONLY | O_CLOEXEC;
}

} // namespace

std::FILE* descriptorStream(int fd, const char* mode)
{
    if (fd < 0) {
        errno = EBADF;
        return nullptr;
    }
    cookie_io_functions_t functions {};
    functions.read = &readStream;
    functions.write = &writeStream;
    functions.seek = &seekStream;
    functions.close = &closeStream;
    std::FILE* stream = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), mode, functions);
    if (stream != nullptr) {
        std::lock_guard<std::mutex> lock(streamsMutex);
        streamDescriptors()[stream] = fd;
    }
    return stream;
}

std::FILE* openStream(const std::string& path, const char* mode)
{
    const int flags = readFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    // Opened without waiting: a FIFO no one writes to would otherwise hold
    // the open until a writer comes. A pipe (or a terminal) is then read
    // as a stream is, each read waiting for its data; a FIFO opened while
    // it had no writer reads as empty.
    Kernel& kernel = current();
    const int fd = kernel.open(path, flags | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (kernel.fstat(fd, info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) &&
        kernel.waitForData(fd) != 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
        const int error = errno;
        kernel.close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* stream = descriptorStream(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        current().close(fd);
        errno = error;
    }
    return stream;
}

int streamDescriptor(std::FILE* stream)
{
    if (stream == nullptr)
        return -1;
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        const auto found = streamDescriptors().find(stream);
        if (found != streamDescriptors().end())
            return found->second;
    }
    return ::fileno(stream);
}

} // namespace Platform
