/*
 * Keeps a list of subscribers without duplicates, compared by object address, and passes a device
 * to each of them in list order.
 */
#include "core/events/DeviceEventPublisher.h"

namespace Core {

bool DeviceEventPublisher::findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const
{
    for (auto it = m_subscribers.begin(); it != m_subscribers.end(); ++it) {
        if (it->get() == subscriber.get())
            return true;
    }
    return false;
}

void DeviceEventPublisher::Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber)
{
    // A null subscriber is dropped here, so Notify can call through each entry without testing it.
    if (subscriber && !findSubscriber(subscriber))
        m_subscribers.push_back(subscriber);
}

void DeviceEventPublisher::Notify(Common::shared_ptr<Device> device)
{
    for (auto it = m_subscribers.begin(); it != m_subscribers.end(); ++it) {
        Common::shared_ptr<Device> copy = device;
        (*it)->OnDeviceEvent(copy);
    }
}

} // namespace Core
