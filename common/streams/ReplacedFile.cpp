#include "common/streams/ReplacedFile.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Common {

ReplacedFile::ReplacedFile(const std::string& path, mode_t mode)
    : target_(path), temporary_(path + ".new")
{
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    fd_ = Platform::current().open(temporary_, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0) {
        error_ = errno != 0 ? errno : EIO;
        return;
    }
    opened_ = true;
    // A file left there before keeps no wider permissions than a new one.
    struct stat info {};
    if (Platform::current().fstat(fd_, info) == 0 && (info.st_mode & 07777 & ~mode) != 0)
        ::fchmod(fd_, info.st_mode & mode & 0777);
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

bool ReplacedFile::commit()
{
    if (committed_)
        return true;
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
    if (error_ != 0) {
        discard();
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    committed_ = true;
    opened_ = false;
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
    if (opened_) {
        Platform::current().unlink(temporary_);
        opened_ = false;
    }
}

} // namespace Common
