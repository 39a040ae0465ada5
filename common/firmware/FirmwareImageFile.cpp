#include "common/firmware/FirmwareImageFile.h"

#include "common/streams/RegularFileReading.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <sys/stat.h>

FirmwareImageFile::FirmwareImageFile(const char* path, uint64_t largest)
{
    if (path == nullptr)
        return;
    int error = 0;
    fd_ = Common::openRegularFile(path, error);
    if (fd_ < 0) {
        if (Common::noRegularFile(error))
            outcome_ = Outcome::NotSized;
        return;
    }
    outcome_ = Outcome::NotSized;
    struct stat info {};
    if (Platform::current().fstat(fd_, info) != 0 || info.st_size < 0)
        return;
    if (static_cast<uint64_t>(info.st_size) > largest) {
        outcome_ = Outcome::TooLarge;
        return;
    }
    size_ = static_cast<uint64_t>(info.st_size);
    outcome_ = Outcome::Opened;
}

FirmwareImageFile::~FirmwareImageFile()
{
    if (fd_ >= 0)
        Platform::current().close(fd_);
}

bool FirmwareImageFile::readAll(void* destination)
{
    if (outcome_ != Outcome::Opened || read_)
        return false;
    read_ = true;
    unsigned char* to = static_cast<unsigned char*>(destination);
    uint64_t got = 0;
    while (got < size_) {
        const ssize_t n = Platform::current().read(fd_, to + got, static_cast<size_t>(size_ - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<uint64_t>(n);
    }
    return got == size_;
}
