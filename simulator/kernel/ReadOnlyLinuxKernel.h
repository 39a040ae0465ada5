// The Linux kernel seam for tests that look at the real machine without
// touching it: files outside /dev and folders open for reading only,
// device nodes do not open at all, and nothing is written, made, removed
// or sent an ioctl.
#pragma once

#include "platform/LinuxKernel.h"

namespace Sim {

class ReadOnlyLinuxKernel : public Platform::LinuxKernel {
public:
    int open(const std::string& path, int flags, mode_t mode = 0) override;
    // An open file opened again for reading only, as open() allows.
    int reopen(int fd, int flags) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    ssize_t write(int fd, const void* buffer, size_t length) override;
    ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) override;
    int mknod(const std::string& path, mode_t mode, dev_t device) override;
    int unlink(const std::string& path) override;
    // A name in a held folder opens for reading only, as open() allows;
    // nothing there is moved, removed or changed.
    int openAt(int folder, const std::string& name, int flags, mode_t mode = 0) override;
    int renameAt(int folder, const std::string& from, const std::string& to) override;
    int unlinkAt(int folder, const std::string& name) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int changeMode(int fd, mode_t mode) override;
    int setFileAttribute(int fd, const std::string& name, const std::string& value) override;
    int removeFileAttribute(int fd, const std::string& name) override;
    // No folder is made or removed, no file cut.
    int makeFolder(const std::string& path, mode_t mode) override;
    int makeFolderAt(int folder, const std::string& name, mode_t mode) override;
    int removeFolder(const std::string& path) override;
    int removeFolderAt(int folder, const std::string& name) override;
    int truncate(int fd, off_t length) override;
    // Sleeps cost no time.
    void sleepMicroseconds(uint64_t microseconds) override;

    // How many times the code tried to touch the machine.
    unsigned refused() const { return refused_; }

private:
    int refuse();
    unsigned refused_ = 0;
};

} // namespace Sim
