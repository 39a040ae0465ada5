// Cross-process signalling through POSIX named semaphores. A semaphore name
// is "/" followed by the given name, unless the name already begins with
// "/". Semaphores are created with permissions 0644 and the value 0.
#pragma once

#include <semaphore.h>
#include <string>

namespace Common {
namespace Synchronization {

// An open named semaphore; InvalidOSMutex when none could be opened.
typedef sem_t* OSMutexHandle;
extern const OSMutexHandle InvalidOSMutex;

// The system name of the semaphore called `name`.
std::string semaphoreName(const char* name);

// Opens the named semaphore, creating it when absent. InvalidOSMutex for a
// null name or when the system refuses. Close it with CloseOSMutex.
OSMutexHandle GetOSMutex(const char* name);
// Closes a handle from GetOSMutex; an invalid handle is ignored.
void CloseOSMutex(OSMutexHandle handle);

// Tries to create the semaphore exclusively: false when that succeeds (the
// semaphore now exists and stays), true when it fails (it existed already,
// or the system refused).
bool ExistsSem(const char* name);
// existed = ExistsSem(name), then GetOSMutex(name).
OSMutexHandle CreateOSMutex(const char* name, bool& existed);

// Removes the semaphore's name from the system. False when there was none
// to remove.
bool ClearSem(const char* name);
// ClearSem(name); always true.
bool ReleaseOSMutex(const char* name);

// Posts the semaphore once. False when it cannot be opened or posted.
bool SignalSem(const char* name);
// Takes the semaphore while its value is above 0, then waits once more: it
// returns only after a post made after the draining. False when the
// semaphore cannot be opened or waited on.
bool WaitSem(const char* name);
// Waits on the semaphore once.
bool WaitMutexClear(const char* name);
bool WaitOSMutexClear(const char* name);

} // namespace Synchronization
} // namespace Common
