// Anything devices can be handed to and taken from: a device takes in its
// children this way, an association its members.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"

namespace Core {

class Device;

using DeviceList = Common::list<Common::shared_ptr<Device>>;

class DeviceSubscriber {
public:
    virtual ~DeviceSubscriber() = default;
    virtual bool receive(Common::shared_ptr<Device> device) = 0;
    // The position after the entry removed.
    virtual DeviceList::const_iterator clear(Common::shared_ptr<Device> device) = 0;
};

} // namespace Core
