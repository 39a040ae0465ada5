/*
 * Moves one semaphore handle through three states: capture() leads to Captured or HeldElsewhere,
 * and release() acts on a captured mutex only, so an object that found the name taken does not
 * remove it.
 */
#include "common/synchronization/Mutex.h"

namespace Common {
namespace Synchronization {

Mutex::Mutex(const std::string& name) : name_(name) {}

Mutex::~Mutex()
{
    release();
    // A mutex in HeldElsewhere still has its handle open here, since release() passed it over.
    closeHandle();
}

bool Mutex::capture()
{
    if (state_ != Captured) {
        bool existed = false;
        // A second try from HeldElsewhere must not leave the first handle open.
        closeHandle();
        handle_ = CreateOSMutex(name_.c_str(), existed);
        state_ = existed ? HeldElsewhere : Captured;
    }
    return state_ == Captured;
}

bool Mutex::release()
{
    if (state_ == Captured && ReleaseOSMutex(name_.c_str())) {
        state_ = Released;
        closeHandle();
    }
    return state_ == Released;
}

void Mutex::Wait()
{
    release();
    WaitOSMutexClear(name_.c_str());
}

Mutex::MutexState Mutex::eMutexState() const { return state_; }

void Mutex::closeHandle()
{
    CloseOSMutex(handle_);
    // Reset so that a second call closes nothing.
    handle_ = InvalidOSMutex;
}

} // namespace Synchronization
} // namespace Common
