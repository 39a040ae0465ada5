#include "platform/Kernel.h"

#include <sys/ipc.h>
#include <sys/sem.h>

namespace {

// The argument semctl takes for SETVAL, which the program defines.
union SemaphoreArgument {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

} // namespace

namespace Platform {

// The semaphores are the kernel's own, on Linux and under the simulated
// kernel alike (they belong to no file tree).
key_t Kernel::ipcKey(const std::string& path, int project) { return ::ftok(path.c_str(), project); }

int Kernel::semaphoreSet(key_t key, int count, int flags) { return ::semget(key, count, flags); }

int Kernel::setSemaphoreValue(int set, int index, int value)
{
    SemaphoreArgument argument;
    argument.val = value;
    return ::semctl(set, index, SETVAL, argument);
}

int Kernel::changeSemaphores(int set, struct sembuf* operations, std::size_t count)
{
    return ::semop(set, operations, count);
}

sem_t* Kernel::openNamedSemaphore(const std::string& name, int flags, mode_t mode, unsigned value)
{
    return (flags & O_CREAT) != 0 ? ::sem_open(name.c_str(), flags, mode, value) : ::sem_open(name.c_str(), flags);
}

int Kernel::closeNamedSemaphore(sem_t* semaphore) { return ::sem_close(semaphore); }

int Kernel::removeNamedSemaphore(const std::string& name) { return ::sem_unlink(name.c_str()); }

} // namespace Platform
