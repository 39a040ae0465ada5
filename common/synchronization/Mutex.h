// A mutex shared between processes by name, built on a POSIX named
// semaphore: the process that creates the semaphore holds the mutex until it
// releases it, which removes the name from the system again.
#pragma once

#include "common/synchronization/NamedSemaphores.h"
#include "common/synchronization/NonCopyable.h"

#include <string>

namespace Common {
namespace Synchronization {

class Mutex : public NonCopyable {
public:
    enum MutexState {
        Captured = 0,      // this object made the semaphore and holds it
        HeldElsewhere = 1, // the semaphore existed already
        Released = 2,
    };

    // Released; nothing is opened yet.
    explicit Mutex(const std::string& name);
    // Releases a captured mutex.
    ~Mutex() override;

    // Tries to take the mutex (again, when held elsewhere). True when this
    // object holds it.
    bool capture();
    // Gives a captured mutex up. True when the mutex is released.
    bool release();
    // Releases, then blocks until the named semaphore is posted.
    void Wait();
    MutexState eMutexState() const;

private:
    void closeHandle();

    std::string name_;
    OSMutexHandle handle_ = InvalidOSMutex;
    MutexState state_ = Released;
};

} // namespace Synchronization
} // namespace Common
