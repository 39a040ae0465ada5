#include "core/devicemodel/DeviceAssociation.h"

namespace Core {

DeviceAssociation::DeviceAssociation(const std::string& name) : m_name(name) {}

bool DeviceAssociation::lists(const Device* device) const
{
    for (DeviceList::const_iterator it = m_devices.begin(); it != m_devices.end(); ++it) {
        if (it->get() == device)
            return true;
    }
    return false;
}

bool DeviceAssociation::receive(Common::shared_ptr<Device> device)
{
    m_devices.push_back(device);
    return true;
}

DeviceList::const_iterator DeviceAssociation::clear(Common::shared_ptr<Device> device)
{
    for (DeviceList::const_iterator it = m_devices.begin(); it != m_devices.end(); ++it) {
        if (it->get() == device.get())
            return m_devices.erase(it);
    }
    return m_devices.end();
}

} // namespace Core
