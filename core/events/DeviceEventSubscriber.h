// Told about a device when an event concerns it (for example: the device is
// about to be re-enumerated).
#pragma once

#include "common/containers/SharedPtr.h"

namespace Core {

class Device;

class DeviceEventSubscriber {
public:
    virtual ~DeviceEventSubscriber() = default;
    virtual void OnDeviceEvent(Common::shared_ptr<Device> device) = 0;
};

} // namespace Core
