#include "core/devicemodel/DeviceComposite.h"

#include "core/devicemodel/DeviceLock.h"
#include "core/memo/DeviceTreeRevision.h"

namespace Core {

namespace {

// The device or one below it is of a tracked kind. A child comes and goes
// mostly without children of its own, so this is mostly one question.
bool holdsTracked(const Device& device)
{
    if (device.isShapeTracked())
        return true;
    for (Device::ChildIterator it = device.beginChild(); it != device.endChild(); ++it)
        if (*it && holdsTracked(**it))
            return true;
    return false;
}

} // namespace

DeviceComposite::DeviceComposite(const DeviceComposite& other) : Device(other) {}

DeviceComposite::~DeviceComposite()
{
    // The whole teardown runs under the lock, taken once: the children
    // going with this list, which mostly run under the same lock, take it
    // again without waiting.
    DeviceLock lock(m_pLock);
    // Every association of the subtree goes. A child only this list holds
    // goes with it and empties its own subtree's associations then; the
    // subtree of a child someone else holds as well is emptied here. So
    // each device is emptied once, not once for every device above it.
    ResultList ignored;
    DeleteAssociations(ignored, false);
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it)
        if (*it && it->use_count() > 1)
            (*it)->DeleteAssociations(ignored, true);
    // Children that someone else still holds must not point back at a
    // parent that is gone.
    detachChildren();
    m_children.clear();
}

Device::ChildIterator DeviceComposite::beginChild() const
{
    return m_children.begin();
}

Device::ChildIterator DeviceComposite::endChild() const
{
    return m_children.end();
}

bool DeviceComposite::addChildImpl(Common::shared_ptr<Device> child)
{
    return insertChildImpl(m_children.end(), child);
}

bool DeviceComposite::insertChildImpl(ChildIterator position, Common::shared_ptr<Device> child)
{
    m_children.insert(position, child);
    if (child) {
        child->m_listedIn = this;
        child->m_listEntry = child;
        child->parentChanged();
    }
    noteDeviceTreeChange();
    if (child && holdsTracked(*child))
        noteTrackedShapeChange();
    return true;
}

Device::ChildIterator DeviceComposite::removeChildImpl(Common::shared_ptr<Device> child)
{
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get()) {
            if (child && child->m_listedIn == this) {
                child->m_listedIn = nullptr;
                child->m_listEntry = Common::weak_ptr<Device>();
            }
            if (child)
                child->parentChanged();
            noteDeviceTreeChange();
            if (child && holdsTracked(*child))
                noteTrackedShapeChange();
            return m_children.erase(it);
        }
    }
    return m_children.end();
}

} // namespace Core
