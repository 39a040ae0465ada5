// Holds a device's lock for a scope. It keeps its own share of the mutex, so
// the mutex outlives the scope even when the device adopts another lock
// meanwhile (a device attached under a parent takes the parent's).
#pragma once

#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/containers/SharedPtr.h"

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

// Holds a device's lock for a scope in which the device cannot take
// another lock (a read of its own fields): through the device's own share
// of the mutex, without the two count changes of a share of its own.
class BriefDeviceLock {
public:
    explicit BriefDeviceLock(Common::Synchronization::RecursiveProcessMutex& mutex) : m_mutex(mutex)
    {
        m_mutex.Lock();
    }
    ~BriefDeviceLock() { m_mutex.Unlock(); }
    BriefDeviceLock(const BriefDeviceLock&) = delete;
    BriefDeviceLock& operator=(const BriefDeviceLock&) = delete;

private:
    Common::Synchronization::RecursiveProcessMutex& m_mutex;
};

} // namespace Core
