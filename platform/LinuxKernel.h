// The kernel seam as Linux provides it: every call goes straight to the
// system call of the same name.
#pragma once

#include "platform/Kernel.h"

namespace Platform {

// Has no data members; operations it does not override, such as realPath() and reopen(), come from
// Kernel.
class LinuxKernel : public Kernel {
public:
    const std::string& root() const override;
    // `mode` matters only when the flags create a file; leaving it at 0 then creates one without
    // permission bits.
    int open(const std::string& path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    ssize_t read(int fd, void* buffer, size_t length) override;
    ssize_t write(int fd, const void* buffer, size_t length) override;
    ssize_t pread(int fd, void* buffer, size_t length, off_t offset) override;
    ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) override;
    int mknod(const std::string& path, mode_t mode, dev_t device) override;
    int unlink(const std::string& path) override;
    int stat(const std::string& path, struct stat& info) override;
    int lstat(const std::string& path, struct stat& info) override;
    // On false the buffer has not been written.
    bool readPhysicalMemory(uint64_t address, void* buffer, size_t length) override;
    bool sharedLibraryPresent(const std::string& path) override;
    // The caller owns the result, which is null when loading fails.
    std::unique_ptr<SharedLibrary> loadSharedLibrary(const std::string& path) override;
    // At most `limit` bytes are returned, so a longer target is cut without notice.
    std::string readLink(const std::string& path, std::size_t limit) override;
    void sleepMicroseconds(uint64_t microseconds) override;
    // Only differences between two readings mean anything.
    uint64_t monotonicMicroseconds() override;
    std::time_t wallClock() override;
    std::clock_t processorClock() override;
};

} // namespace Platform
