#include "fsaapi/handles/FsaAdapterLock.h"
#include "common/streams/ProgramFileWriting.h"

#include "fsaapi/os/adapter/FauxAdapterName.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "platform/Kernel.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<uint32_t> lockNumbers{0};

std::string lockPath(const char* name)
{
    if (faux_IsAdapterNameValid(name) == 0)
        FsaThrow(FSA_STS_UX_INVALID_ADAPTER_NAME);
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Platform::path("/var/lock") + "/." + lower + "lock";
}

// True when the open descriptor is a regular file owned by this user.
bool ownedRegularFile(int fd)
{
    struct stat info;
    return Platform::current().fstat(fd, info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == Platform::current().fileOwnerId();
}

} // namespace

bool FsaAccessNeedsLock(FSA_ACCESS access)
{
    return access == FSA_ACC_READ_WRITE || access == FSA_ACC_LL_READ_WRITE || access == FSA_ACC_UTILITY;
}

CLock::CLock(const char* name) : m_number(faux_NextWrappingId(lockNumbers)), m_path(lockPath(name)) {}

CLock::~CLock()
{
    try {
        CloseLock();
    } catch (FSA_STATUS) {
    }
}

void CLock::CreateLock()
{
    const std::string directory = Platform::path("/var/lock");
    Platform::Kernel& kernel = Platform::current();
    struct stat info;
    if (kernel.stat(directory, info) != 0) {
        if (kernel.makeFolder(directory, 0775) == 0) {
            // 0775 whatever the process's mask.
            const int folder = kernel.open(directory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (folder >= 0) {
                kernel.changeMode(folder, 0775);
                kernel.close(folder);
            }
        } else if (errno != EEXIST) {
            FsaThrow(errno == EACCES ? FSA_STS_UX_NO_PERMISSION : FSA_STS_UX_LOCK_CREATE);
        }
    }
    // A new file only: never through a planted link, never someone else's file.
    const int fd = kernel.open(m_path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return; // another process made it first
        FsaThrow(errno == EACCES ? FSA_STS_UX_NO_PERMISSION : FSA_STS_UX_LOCK_CREATE);
    }
    kernel.changeMode(fd, 0600);
    const ssize_t written = kernel.pwrite(fd, m_path.data(), m_path.size(), 0);
    kernel.close(fd);
    if (written != static_cast<ssize_t>(m_path.size()))
        FsaThrow(FSA_STS_UX_LOCK_CREATE);
}

int CLock::OpenLock()
{
    if (m_fd >= 0)
        return 1;
    Platform::Kernel& kernel = Platform::current();
    bool created = false;
    for (unsigned waited = 0;; waited += RetryMilliseconds) {
        // A regular file of that very name only: a link, a FIFO or a device
        // node there is refused unopened.
        int error = 0;
        const int fd = Common::openExistingProgramFile(m_path, O_RDWR, error);
        errno = error;
        if (fd >= 0) {
            if (!ownedRegularFile(fd)) {
                kernel.close(fd);
                FsaThrow(FSA_STS_UX_LOCK_OPEN_TIMEOUT);
            }
            m_fd = fd;
            return 1;
        }
        if (errno == ENOENT && !created) {
            CreateLock();
            created = true;
            continue;
        }
        if (errno == EACCES)
            FsaThrow(FSA_STS_UX_NO_PERMISSION);
        // A link (to a file or to nothing), a folder, a FIFO or a device
        // node in place of the file does not go away by waiting.
        if (errno == ELOOP || errno == ENOLINK || errno == EISDIR || errno == EINVAL ||
            waited >= OpenLimitMilliseconds)
            FsaThrow(FSA_STS_UX_LOCK_OPEN_TIMEOUT);
        Platform::sleepMilliseconds(RetryMilliseconds);
    }
}

void CLock::CloseLock()
{
    if (m_fd < 0)
        return;
    const int closed = Platform::current().close(m_fd);
    m_fd = -1;
    if (closed != 0)
        FsaThrow(FSA_STS_UX_LOCK_CLOSE);
}

FSA_ADAPTER_AVAIL_TYPE CLock::fcntlLock(int command, short type)
{
    if (m_fd < 0)
        return FSA_AVL_UNKNOWN;
    struct flock record{};
    record.l_type = type;
    record.l_whence = SEEK_SET;
    record.l_start = 0;
    record.l_len = 1;
    record.l_pid = 0;
    if (Platform::current().lockRecord(m_fd, command, record) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return FSA_AVL_READ_ONLY;
        FsaThrow(FSA_STS_UX_LOCK_REQUEST);
    }
    return record.l_type == F_UNLCK || command == F_SETLK ? FSA_AVL_READ_WRITE : FSA_AVL_READ_ONLY;
}

FSA_ADAPTER_AVAIL_TYPE CLock::QuerryLock()
{
    const bool opened = m_fd < 0;
    if (opened)
        OpenLock();
    const FSA_ADAPTER_AVAIL_TYPE availability = fcntlLock(F_GETLK, F_WRLCK);
    if (opened)
        CloseLock();
    return availability;
}

bool CLock::TakeLock()
{
    if (QuerryLock() != FSA_AVL_READ_WRITE)
        return false;
    OpenLock();
    return fcntlLock(F_SETLK, F_WRLCK) == FSA_AVL_READ_WRITE;
}

bool CLock::ReleaseLock()
{
    const bool released = fcntlLock(F_SETLK, F_UNLCK) == FSA_AVL_READ_WRITE;
    CloseLock();
    return released;
}

CAdapterLockHandler::~CAdapterLockHandler()
{
    while (m_head != nullptr)
        remove(m_head);
}

CAdapterLockHandler& CAdapterLockHandler::instance()
{
    static CAdapterLockHandler handler;
    return handler;
}

CLock* CAdapterLockHandler::find(const std::string& path) const
{
    for (CLock* lock = m_head; lock != nullptr; lock = lock->m_next)
        if (lock->m_path == path)
            return lock;
    return nullptr;
}

void CAdapterLockHandler::remove(CLock* lock)
{
    CLock** link = &m_head;
    while (*link != nullptr && *link != lock)
        link = &(*link)->m_next;
    if (*link == nullptr)
        return;
    *link = lock->m_next;
    delete lock;
}

bool CAdapterLockHandler::TakeAdapter(const char* name, FSA_ACCESS access)
{
    if (!FsaAccessNeedsLock(access))
        return true;
    auto lock = std::make_unique<CLock>(name);
    if (CLock* held = find(lock->m_path)) {
        ++held->m_holders;
        return true;
    }
    if (!lock->TakeLock())
        return false;
    lock->m_holders = 1;
    CLock** link = &m_head;
    while (*link != nullptr)
        link = &(*link)->m_next;
    *link = lock.release();
    return true;
}

void CAdapterLockHandler::ReleaseAdapter(const char* name)
{
    CLock* held = find(lockPath(name));
    if (held == nullptr)
        return;
    if (--held->m_holders > 0)
        return;
    try {
        held->ReleaseLock();
    } catch (FSA_STATUS) {
        remove(held);
        throw;
    }
    remove(held);
}

FSA_ADAPTER_AVAIL_TYPE CAdapterLockHandler::QuerryAdapter(const char* name)
{
    CLock probe(name);
    if (find(probe.m_path) != nullptr)
        return FSA_AVL_READ_WRITE;
    return probe.QuerryLock();
}
