#include "RaidLib/locks/UnixLocker.h"

#include "common/streams/ProgramFileWriting.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SemaphoreRights = 0600;
constexpr int KeyProject = 54321;

} // namespace

UnixLocker::UnixLocker(int adapterType, const char* suffix, key_t key)
{
    lockPath = Platform::path("/tmp/StorLock" + std::to_string(adapterType) +
                              (suffix != nullptr ? suffix : ""));

    // Never follow a link planted under the lock file's name, never open
    // anything there that is no regular file, and never truncate a file
    // this locker did not create: the file only has to exist.
    int error = 0;
    lockFile_ = Common::openProgramFileForWriting(lockPath, Common::Writing::Appended, error, 0600);
    struct stat info;
    if (lockFile_ < 0) {
        errno = error;
        std::perror("File open failed:");
    } else if (Platform::current().fstat(lockFile_, info) == 0) {
        lockDevice_ = info.st_dev;
        lockInode_ = info.st_ino;
    }

    Platform::Kernel& kernel = Platform::current();
    if (kernel.ipcKey(lockPath, KeyProject) == static_cast<key_t>(-1)) {
        std::perror("key for lock unavailable:");
        return;
    }

    semId = kernel.semaphoreSet(key, 1, SemaphoreRights | IPC_CREAT | IPC_EXCL);
    if (semId != -1) {
        if (kernel.setSemaphoreValue(semId, 0, 1) == -1)
            std::perror("set value for semaphore failed:");
        return;
    }
    semId = kernel.semaphoreSet(key, 1, SemaphoreRights | IPC_CREAT);
}

// Removes the lock file only while its name still refers to the file this
// locker created; anything else under that name is left alone.
UnixLocker::~UnixLocker()
{
    if (lockFile_ >= 0)
        Platform::current().close(lockFile_);
    struct stat info;
    bool ours = false;
    if (lockFile_ >= 0 && Platform::current().lstat(lockPath, info) == 0) {
        ours = info.st_dev == lockDevice_ && info.st_ino == lockInode_;
        if (!ours)
            errno = EEXIST;
    }
    if (!ours || Platform::current().unlink(lockPath) != 0)
        std::perror("Error deleting lock file");
}

void UnixLocker::changeValue(short delta)
{
    if (semId == -1)
        return;
    struct sembuf operation;
    operation.sem_num = 0;
    operation.sem_op = delta;
    operation.sem_flg = SEM_UNDO;
    while (Platform::current().changeSemaphores(semId, &operation, 1) == -1 && errno == EINTR) {
    }
}

void UnixLocker::getLock() { changeValue(-1); }

void UnixLocker::releaseLock() { changeValue(1); }
