// Tells its subscribers, in the order they attached, about a device. A
// subscriber stays attached for the life of the publisher.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/events/DeviceEventSubscriber.h"

namespace Core {

class DeviceEventPublisher {
public:
    virtual ~DeviceEventPublisher() = default;

    // That very subscriber object is attached.
    bool findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const;
    // Appends the subscriber unless that object is attached already.
    void Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber);
    // OnDeviceEvent of every subscriber, each with its own copy of the
    // device pointer.
    void Notify(Common::shared_ptr<Device> device);

private:
    Common::list<Common::shared_ptr<DeviceEventSubscriber>> m_subscribers;
};

} // namespace Core
