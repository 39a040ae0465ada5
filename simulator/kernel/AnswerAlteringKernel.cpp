/*
 * Passes kernel calls on to the active simulated kernel and steps in at one place, ioctl(). There
 * the call is answered first, then answerSpans() works out from the request number and the
 * argument record where in the caller's memory the answer lies, and the alteration gets those
 * spans to change in place. The helpers above answerSpans() each know one record layout and
 * collect their spans through add(). The spans point into the caller's memory and own nothing, so
 * they are good for the length of the alteration call and should not be kept.
 */
#include "simulator/kernel/AnswerAlteringKernel.h"

#include "simulator/aac/AacFib.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"

#include <cstdint>
#include <cstring>
#include <linux/bsg.h>
#include <linux/cciss_ioctl.h>
#include <linux/nvme_ioctl.h>
#include <scsi/sg.h>

namespace Sim {

namespace {

// Bounds on the size a large FIB states for itself, header included; both ends are allowed.
constexpr size_t LargestFib = 2048;
constexpr size_t SmallestFib = 64;
constexpr size_t RawSrbReply = 52;
constexpr uint32_t RawSrbDataIn = 0x40;
constexpr size_t CsmiHeader = 28;
constexpr size_t LargestCsmiBuffer = 1u << 20;
// Compared with the upper 16 bits of the request, so CC770000h to CC77FFFFh all count as CSMI
// requests.
constexpr unsigned long CsmiRequests = 0xCC770000;

// Turns an address held as a 64-bit number in a record into a pointer; 0 becomes null, which add()
// drops.
unsigned char* pointerOf(uint64_t address) { return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(address)); }

// Null pointers and empty stretches are dropped here, so the callers pass optional buffers without
// checking them, and an empty list means there is nothing to alter.
void add(std::vector<AnswerSpan>& spans, void* data, size_t size)
{
    if (data != nullptr && size != 0)
        spans.push_back(AnswerSpan{static_cast<unsigned char*>(data), size});
}

// From `first` to the end of `record`.
template <typename Record, typename Field>
void addTail(std::vector<AnswerSpan>& spans, Record& record, Field& first)
{
    // Works for both SG_IO headers because their output fields stand together at the end. In a
    // 64-bit build `status` is at byte 64 of an 88-byte sg_io_hdr_t, which gives a span of 24
    // bytes. The fields before it are the caller's input and stay out of reach.
    unsigned char* start = reinterpret_cast<unsigned char*>(&first);
    add(spans, start, sizeof record - static_cast<size_t>(start - reinterpret_cast<unsigned char*>(&record)));
}

void rawSrbSpans(std::vector<AnswerSpan>& spans, unsigned char* srb)
{
    // The size of the request part tells where the reply begins, so a size other than these two
    // gives no spans at all. The larger one has room for one data entry at byte 56: an 8-byte
    // address and a 4-byte length, 56 + 8 + 4 = 68.
    const uint32_t requestPart = le32At(srb, 24);
    if (requestPart != 56 && requestPart != 68)
        return;
    add(spans, srb + requestPart, RawSrbReply);
    // The data counts as part of the answer when the entry count at byte 52 is not 0 and the flags
    // say the device sends data. Data going to the device is the caller's own and is left alone.
    if (le32At(srb, 52) != 0 && (le32At(srb, 20) & RawSrbDataIn) != 0)
        add(spans, pointerOf(le64At(srb, 56)), le32At(srb, 64));
}

void sgSpans(std::vector<AnswerSpan>& spans, void* argument)
{
    // Both header versions begin with a 32-bit integer that tells them apart, so it is read before
    // the argument is cast to either. Any other value gives no spans.
    const int guard = *static_cast<int*>(argument);
    if (guard == 'S') {
        sg_io_hdr_t& header = *static_cast<sg_io_hdr_t*>(argument);
        addTail(spans, header, header.status);
        // The span is the whole sense buffer the caller offered, not just the part the answer
        // filled, so an alteration can put sense data where there was none.
        add(spans, header.sbp, header.mx_sb_len);
        const bool fromDevice =
            header.dxfer_direction == SG_DXFER_FROM_DEV || header.dxfer_direction == SG_DXFER_TO_FROM_DEV;
        // With an iovec count, `dxferp` points to a list of buffers and not to data, and altering
        // it would damage the caller's pointers. Scattered data is therefore not handed over.
        if (fromDevice && header.iovec_count == 0)
            add(spans, header.dxferp, header.dxfer_len);
    } else if (guard == 'Q') {
        sg_io_v4& header = *static_cast<sg_io_v4*>(argument);
        addTail(spans, header, header.driver_status);
        add(spans, pointerOf(header.response), header.max_response_len);
        // This header has no direction field; a command that reads nothing has a read length of 0,
        // and add() drops it.
        if (header.din_iovec_count == 0)
            add(spans, pointerOf(header.din_xferp), header.din_xfer_len);
    }
}

// A template because the two CCISS records name these fields alike but are different types, with a
// 16-bit buffer size in the one and a 32-bit size in the other.
template <typename Command>
void cissSpans(std::vector<AnswerSpan>& spans, Command& command)
{
    add(spans, &command.error_info, sizeof command.error_info);
    if ((command.Request.Type.Direction & XFER_READ) != 0)
        add(spans, command.buf, command.buf_size);
}

} // namespace

// The request number alone decides how the argument is read, so a new request needs its own branch
// with the right record type. Within a record the order of the spans is fixed, status or error
// fields before data, but an absent buffer moves the later ones forward.
std::vector<AnswerSpan> answerSpans(unsigned long request, void* argument)
{
    std::vector<AnswerSpan> spans;
    if (argument == nullptr)
        return spans;
    unsigned char* bytes = static_cast<unsigned char*>(argument);
    if (request == Aac::SendFib) {
        // This request has no size check because its block is taken as 512 bytes, whatever size
        // the header states.
        add(spans, bytes + Aac::HeaderSize, 512 - Aac::HeaderSize);
    } else if (request == Aac::SendLargeFib) {
        // The size comes from the caller's own header. One below 64 would risk a wrapped
        // subtraction and one above 2048 a span past the block, so either gives no span.
        const size_t size = le16At(bytes, Aac::SenderSizeAt);
        if (size >= SmallestFib && size <= LargestFib)
            add(spans, bytes + Aac::HeaderSize, size - Aac::HeaderSize);
    } else if (request == Aac::SendRawSrb) {
        rawSrbSpans(spans, bytes);
    } else if (request == SG_IO) {
        sgSpans(spans, argument);
    } else if (request == CCISS_PASSTHRU) {
        cissSpans(spans, *static_cast<IOCTL_Command_struct*>(argument));
    } else if (request == CCISS_BIG_PASSTHRU) {
        cissSpans(spans, *static_cast<BIG_IOCTL_Command_struct*>(argument));
    } else if (request == NVME_IOCTL_ADMIN_CMD) {
        nvme_admin_cmd& command = *static_cast<nvme_admin_cmd*>(argument);
        add(spans, &command.result, sizeof command.result);
        // Bit 1 of an NVMe opcode means data from the controller to the host: Identify (06h) has
        // it, Set Features (09h) does not. For the latter just the result word is handed over.
        if ((command.opcode & 2u) != 0)
            add(spans, pointerOf(command.addr), command.data_len);
    } else if ((request & 0xFFFF0000ul) == CsmiRequests) {
        // The length is taken as the bytes after the header, so the span starts at byte 28 and
        // runs for that many. A length above 1 MiB gives no span.
        const uint32_t length = le32At(bytes, 4);
        if (length <= LargestCsmiBuffer)
            add(spans, bytes + CsmiHeader, length);
    }
    return spans;
}

const std::string& AnswerAlteringKernel::root() const { return active().root(); }
// Descriptors are those of the active kernel and are not translated, so opening, using and closing
// one must all be passed on to the same kernel.
int AnswerAlteringKernel::open(const std::string& path, int flags, mode_t mode) { return active().open(path, flags, mode); }
int AnswerAlteringKernel::close(int fd) { return active().close(fd); }

// A failed call leaves the caller's memory untouched, but a positive result, such as the status an
// NVMe command can return, is altered like 0. The alteration is not called when it is empty or
// there are no spans. It can change the answer but not the result, which goes back as the
// simulated kernel gave it.
int AnswerAlteringKernel::ioctl(int fd, unsigned long request, void* argument)
{
    const int result = active().ioctl(fd, request, argument);
    if (result >= 0 && alteration_) {
        const std::vector<AnswerSpan> spans = answerSpans(request, argument);
        if (!spans.empty())
            alteration_(request, spans);
    }
    return result;
}

// Data from read() and pread() is not offered to the alteration; answers are altered in ioctl()
// alone.
ssize_t AnswerAlteringKernel::read(int fd, void* buffer, size_t length) { return active().read(fd, buffer, length); }
ssize_t AnswerAlteringKernel::write(int fd, const void* buffer, size_t length)
{
    return active().write(fd, buffer, length);
}
ssize_t AnswerAlteringKernel::pread(int fd, void* buffer, size_t length, off_t offset)
{
    return active().pread(fd, buffer, length, offset);
}
ssize_t AnswerAlteringKernel::pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    return active().pwrite(fd, buffer, length, offset);
}
int AnswerAlteringKernel::mknod(const std::string& path, mode_t mode, dev_t device)
{
    return active().mknod(path, mode, device);
}
int AnswerAlteringKernel::unlink(const std::string& path) { return active().unlink(path); }
int AnswerAlteringKernel::stat(const std::string& path, struct stat& info) { return active().stat(path, info); }
int AnswerAlteringKernel::lstat(const std::string& path, struct stat& info) { return active().lstat(path, info); }
int AnswerAlteringKernel::fstat(int fd, struct stat& info) { return active().fstat(fd, info); }
int AnswerAlteringKernel::access(const std::string& path, int mode) { return active().access(path, mode); }
int AnswerAlteringKernel::lockFile(int fd, int operation) { return active().lockFile(fd, operation); }
int AnswerAlteringKernel::lockFileWithin(int fd, int operation, uint64_t microseconds)
{
    return active().lockFileWithin(fd, operation, microseconds);
}
int AnswerAlteringKernel::fileAttribute(int fd, const std::string& name, std::string& value)
{
    return active().fileAttribute(fd, name, value);
}
int AnswerAlteringKernel::setFileAttribute(int fd, const std::string& name, const std::string& value)
{
    return active().setFileAttribute(fd, name, value);
}
int AnswerAlteringKernel::removeFileAttribute(int fd, const std::string& name)
{
    return active().removeFileAttribute(fd, name);
}

int AnswerAlteringKernel::reopen(int fd, int flags) { return active().reopen(fd, flags); }

std::string AnswerAlteringKernel::openedPath(int fd) { return active().openedPath(fd); }
int AnswerAlteringKernel::openAt(int folder, const std::string& name, int flags, mode_t mode)
{
    return active().openAt(folder, name, flags, mode);
}
int AnswerAlteringKernel::statAt(int folder, const std::string& name, struct stat& info, int flags)
{
    return active().statAt(folder, name, info, flags);
}
int AnswerAlteringKernel::renameAt(int folder, const std::string& from, const std::string& to)
{
    return active().renameAt(folder, from, to);
}
int AnswerAlteringKernel::unlinkAt(int folder, const std::string& name) { return active().unlinkAt(folder, name); }
int AnswerAlteringKernel::changeOwner(int fd, uid_t owner, gid_t group)
{
    return active().changeOwner(fd, owner, group);
}
int AnswerAlteringKernel::changeMode(int fd, mode_t mode) { return active().changeMode(fd, mode); }
bool AnswerAlteringKernel::readPhysicalMemory(uint64_t address, void* buffer, size_t length)
{
    return active().readPhysicalMemory(address, buffer, length);
}
bool AnswerAlteringKernel::sharedLibraryPresent(const std::string& path) { return active().sharedLibraryPresent(path); }
// The caller becomes the owner of the library object; nothing of it is kept here.
std::unique_ptr<Platform::SharedLibrary> AnswerAlteringKernel::loadSharedLibrary(const std::string& path)
{
    return active().loadSharedLibrary(path);
}
std::string AnswerAlteringKernel::readLink(const std::string& path, std::size_t limit)
{
    return active().readLink(path, limit);
}
// Sleeping and the clocks go to the same kernel, so that a wait measured with
// monotonicMicroseconds() agrees with the time slept.
void AnswerAlteringKernel::sleepMicroseconds(uint64_t microseconds) { active().sleepMicroseconds(microseconds); }
uint64_t AnswerAlteringKernel::monotonicMicroseconds() { return active().monotonicMicroseconds(); }
std::time_t AnswerAlteringKernel::wallClock() { return active().wallClock(); }
std::clock_t AnswerAlteringKernel::processorClock() { return active().processorClock(); }
int AnswerAlteringKernel::startThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    return active().startThread(thread, entry, argument);
}
uid_t AnswerAlteringKernel::effectiveUserId() { return active().effectiveUserId(); }
void AnswerAlteringKernel::sync() { active().sync(); }
bool AnswerAlteringKernel::secureRandom(void* buffer, std::size_t length) { return active().secureRandom(buffer, length); }

int AnswerAlteringKernel::makeFolder(const std::string& path, mode_t mode) { return active().makeFolder(path, mode); }
int AnswerAlteringKernel::makeFolderAt(int folder, const std::string& name, mode_t mode)
{
    return active().makeFolderAt(folder, name, mode);
}
int AnswerAlteringKernel::removeFolder(const std::string& path) { return active().removeFolder(path); }
int AnswerAlteringKernel::removeFolderAt(int folder, const std::string& name)
{
    return active().removeFolderAt(folder, name);
}
int AnswerAlteringKernel::folderEntries(int folder, std::vector<std::string>& names)
{
    return active().folderEntries(folder, names);
}
int AnswerAlteringKernel::truncate(int fd, off_t length) { return active().truncate(fd, length); }
off_t AnswerAlteringKernel::seek(int fd, off_t offset, int whence) { return active().seek(fd, offset, whence); }
int AnswerAlteringKernel::waitForData(int fd) { return active().waitForData(fd); }
bool AnswerAlteringKernel::fileSizeLimit(uint64_t& bytes) { return active().fileSizeLimit(bytes); }
pid_t AnswerAlteringKernel::processId() { return active().processId(); }
int AnswerAlteringKernel::raiseSignal(int signal) { return active().raiseSignal(signal); }
int AnswerAlteringKernel::setSignalHandler(int signal, void (*handler)(int))
{
    return active().setSignalHandler(signal, handler);
}
pid_t AnswerAlteringKernel::threadId() { return active().threadId(); }
// The record is passed on by reference, so what a query such as F_GETLK writes into it reaches the
// caller.
int AnswerAlteringKernel::lockRecord(int fd, int command, struct flock& record)
{
    return active().lockRecord(fd, command, record);
}
uid_t AnswerAlteringKernel::fileOwnerId() { return active().fileOwnerId(); }
key_t AnswerAlteringKernel::ipcKey(const std::string& path, int project) { return active().ipcKey(path, project); }
int AnswerAlteringKernel::semaphoreSet(key_t key, int count, int flags)
{
    return active().semaphoreSet(key, count, flags);
}
int AnswerAlteringKernel::setSemaphoreValue(int set, int index, int value)
{
    return active().setSemaphoreValue(set, index, value);
}
int AnswerAlteringKernel::changeSemaphores(int set, struct sembuf* operations, std::size_t count)
{
    return active().changeSemaphores(set, operations, count);
}
// The pointer belongs to the active kernel and is handed out as it is, so it must come back
// through closeNamedSemaphore(), which goes to the same place.
sem_t* AnswerAlteringKernel::openNamedSemaphore(const std::string& name, int flags, mode_t mode, unsigned value)
{
    return active().openNamedSemaphore(name, flags, mode, value);
}
int AnswerAlteringKernel::closeNamedSemaphore(sem_t* semaphore) { return active().closeNamedSemaphore(semaphore); }
int AnswerAlteringKernel::removeNamedSemaphore(const std::string& name) { return active().removeNamedSemaphore(name); }
bool AnswerAlteringKernel::terminalSettings(int fd, struct termios& settings)
{
    return active().terminalSettings(fd, settings);
}
bool AnswerAlteringKernel::setTerminalSettings(int fd, const struct termios& settings)
{
    return active().setTerminalSettings(fd, settings);
}
bool AnswerAlteringKernel::isTerminal(int fd) { return active().isTerminal(fd); }

// --- names resolved without /proc
std::string AnswerAlteringKernel::realPath(const std::string& path) { return active().realPath(path); }
int AnswerAlteringKernel::hostName(std::string& name) { return active().hostName(name); }

} // namespace Sim
