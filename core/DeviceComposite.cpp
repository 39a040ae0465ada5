#include "core/DeviceComposite.h"

#include "core/DeviceTreeRevision.h"

namespace Core {

DeviceComposite::DeviceComposite(const DeviceComposite& other) : Device(other) {}

DeviceComposite::~DeviceComposite()
{
    ResultList ignored;
    DeleteAssociations(ignored, true);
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
    m_children.push_back(child);
    noteDeviceTreeChange();
    return true;
}

Device::ChildIterator DeviceComposite::removeChildImpl(Common::shared_ptr<Device> child)
{
    for (ChildIterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get()) {
            noteDeviceTreeChange();
            return m_children.erase(it);
        }
    }
    return m_children.end();
}

} // namespace Core
