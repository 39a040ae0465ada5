/*
 * Wraps named semaphores reached through the kernel seam. Signalling and waiting share
 * onSemaphore(), which opens the name (creating it when absent), runs one action and closes the
 * handle. Creating a mutex takes two steps instead: an exclusive attempt that tells whether the
 * name was new, then a plain open whose handle the caller must close.
 */
#include "common/synchronization/NamedSemaphores.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>

namespace Common {
namespace Synchronization {

const OSMutexHandle InvalidOSMutex = SEM_FAILED;

namespace {

constexpr mode_t SemaphorePermissions = 0644;

// sem_wait that resumes after a signal interrupts it.
bool waitOnce(OSMutexHandle handle)
{
    int result;
    do {
        result = sem_wait(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Opens the semaphore, runs `action` on it and closes it again; false when
// it cannot be opened.
template <class Action>
bool onSemaphore(const char* name, Action action)
{
    const OSMutexHandle handle = GetOSMutex(name);
    if (handle == InvalidOSMutex)
        return false;
    const bool done = action(handle);
    CloseOSMutex(handle);
    return done;
}

} // namespace

std::string semaphoreName(const char* name)
{
    // `name` must not be null here; the callers in this file test it first. "a" becomes "/a", and
    // "/a" stays as it is.
    std::string text(name);
    if (text.empty() || text[0] != '/')
        text.insert(text.begin(), '/');
    return text;
}

OSMutexHandle GetOSMutex(const char* name)
{
    if (name == nullptr)
        return InvalidOSMutex;
    // Without O_EXCL an existing semaphore is opened as it stands; the permissions and the value 0
    // count only when this call creates it.
    return Platform::current().openNamedSemaphore(semaphoreName(name), O_CREAT, SemaphorePermissions, 0u);
}

void CloseOSMutex(OSMutexHandle handle)
{
    if (handle != InvalidOSMutex)
        Platform::current().closeNamedSemaphore(handle);
}

bool ExistsSem(const char* name)
{
    if (name == nullptr)
        return true;
    const OSMutexHandle handle =
        Platform::current().openNamedSemaphore(semaphoreName(name), O_CREAT | O_EXCL, SemaphorePermissions, 0u);
    if (handle == InvalidOSMutex)
        return true;
    Platform::current().closeNamedSemaphore(handle);
    return false;
}

OSMutexHandle CreateOSMutex(const char* name, bool& existed)
{
    // The exclusive attempt has to come first: GetOSMutex creates the name too, and the check
    // after it would find the name taken.
    existed = ExistsSem(name);
    return GetOSMutex(name);
}

bool ClearSem(const char* name)
{
    if (name == nullptr)
        return false;
    return Platform::current().removeNamedSemaphore(semaphoreName(name)) == 0;
}

bool ReleaseOSMutex(const char* name)
{
    ClearSem(name);
    return true;
}

bool SignalSem(const char* name)
{
    return onSemaphore(name, [](OSMutexHandle handle) { return sem_post(handle) == 0; });
}

bool WaitSem(const char* name)
{
    return onSemaphore(name, [](OSMutexHandle handle) {
        // With a value of 2, two tries succeed, the third fails, and waitOnce() then blocks until
        // a new post.
        while (sem_trywait(handle) == 0) {
        }
        return waitOnce(handle);
    });
}

bool WaitMutexClear(const char* name) { return onSemaphore(name, waitOnce); }

bool WaitOSMutexClear(const char* name) { return WaitMutexClear(name); }

} // namespace Synchronization
} // namespace Common
