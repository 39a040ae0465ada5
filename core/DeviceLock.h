// Holds a device's lock for a scope. It keeps its own share of the mutex, so
// the mutex outlives the scope even when the device adopts another lock
// meanwhile (a device attached under a parent takes the parent's).
#pragma once

#include "common/RecursiveProcessMutex.h"
#include "common/SharedPtr.h"

namespace Core {

class DeviceLock {
public:
    explicit DeviceLock(const Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>& mutex)
        : m_mutex(mutex)
    {
        m_mutex->Lock();
    }
    ~DeviceLock() { m_mutex->Unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> m_mutex;
};

} // namespace Core
