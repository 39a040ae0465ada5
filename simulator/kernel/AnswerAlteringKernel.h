// A kernel in front of the simulated one: every call goes on to the
// simulated kernel in use, and after each ioctl a simulated device has
// answered, the caller's memory that holds the answer is handed to an
// alteration, which may change it as a faulty controller or driver would
// have answered. Installed with a KernelOverride for the code under test.
#pragma once

#include "platform/Kernel.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Sim {

// One stretch of the caller's memory an ioctl's answer lies in.
struct AnswerSpan {
    unsigned char* data = nullptr;
    size_t size = 0;
};

// The stretches of caller memory that hold the answer of `request` with
// `argument`: for a FIB the block after its header; for a raw SRB its reply
// and the data it read; for SG_IO (either header) the status words, the
// sense and the data read; for a CCISS pass-through the error record and
// the buffer; for an NVMe admin command the result word and the data; for
// a CSMI request its whole buffer after the header. None for any other
// request.
std::vector<AnswerSpan> answerSpans(unsigned long request, void* argument);

class AnswerAlteringKernel : public Platform::Kernel {
public:
    // Called after each ioctl that returned 0 or more, with its request and
    // the spans answerSpans() gives for it.
    using Alteration = std::function<void(unsigned long request, const std::vector<AnswerSpan>& answer)>;
    explicit AnswerAlteringKernel(Alteration alteration) : alteration_(std::move(alteration)) {}

    const std::string& root() const override;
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
    int fstat(int fd, struct stat& info) override;
    int access(const std::string& path, int mode) override;
    int lockFile(int fd, int operation) override;
    int lockFileWithin(int fd, int operation, uint64_t microseconds) override;
    int fileAttribute(int fd, const std::string& name, std::string& value) override;
    int setFileAttribute(int fd, const std::string& name, const std::string& value) override;
    int removeFileAttribute(int fd, const std::string& name) override;
    int reopen(int fd, int flags) override;
    std::string openedPath(int fd) override;
    int openAt(int folder, const std::string& name, int flags, mode_t mode = 0) override;
    int statAt(int folder, const std::string& name, struct stat& info, int flags) override;
    int renameAt(int folder, const std::string& from, const std::string& to) override;
    int unlinkAt(int folder, const std::string& name) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int changeMode(int fd, mode_t mode) override;
    bool readPhysicalMemory(uint64_t address, void* buffer, size_t length) override;
    bool sharedLibraryPresent(const std::string& path) override;
    std::unique_ptr<Platform::SharedLibrary> loadSharedLibrary(const std::string& path) override;
    std::string readLink(const std::string& path, std::size_t limit) override;
    void sleepMicroseconds(uint64_t microseconds) override;
    uint64_t monotonicMicroseconds() override;
    std::time_t wallClock() override;
    std::clock_t processorClock() override;
    int startThread(pthread_t& thread, void* (*entry)(void*), void* argument) override;
    uid_t effectiveUserId() override;
    void sync() override;
    bool secureRandom(void* buffer, std::size_t length) override;
    int makeFolder(const std::string& path, mode_t mode) override;
    int makeFolderAt(int folder, const std::string& name, mode_t mode) override;
    int removeFolder(const std::string& path) override;
    int removeFolderAt(int folder, const std::string& name) override;
    int folderEntries(int folder, std::vector<std::string>& names) override;
    int truncate(int fd, off_t length) override;
    off_t seek(int fd, off_t offset, int whence) override;
    int waitForData(int fd) override;
    int lockRecord(int fd, int command, struct flock& record) override;
    bool fileSizeLimit(uint64_t& bytes) override;
    pid_t processId() override;
    int raiseSignal(int signal) override;
    int setSignalHandler(int signal, void (*handler)(int)) override;
    pid_t threadId() override;
    uid_t fileOwnerId() override;
    key_t ipcKey(const std::string& path, int project) override;
    int semaphoreSet(key_t key, int count, int flags) override;
    int setSemaphoreValue(int set, int index, int value) override;
    int changeSemaphores(int set, struct sembuf* operations, std::size_t count) override;
    sem_t* openNamedSemaphore(const std::string& name, int flags, mode_t mode = 0, unsigned value = 0) override;
    int closeNamedSemaphore(sem_t* semaphore) override;
    int removeNamedSemaphore(const std::string& name) override;
    bool terminalSettings(int fd, struct termios& settings) override;
    bool setTerminalSettings(int fd, const struct termios& settings) override;
    bool isTerminal(int fd) override;
    int hostName(std::string& name) override;

    // --- names resolved without /proc
    std::string realPath(const std::string& path) override;

private:
    Alteration alteration_;
};

} // namespace Sim
