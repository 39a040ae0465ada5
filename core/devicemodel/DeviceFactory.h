// The single access point to the root of the device tree: the root is
// created, and refreshed once, on the first call; every later call hands out
// the same root. No lock: the first call happens on the main thread during
// start-up, before any other framework thread exists.
#pragma once

#include "common/containers/SharedPtr.h"

namespace Core {

class Device;

class DeviceFactory {
public:
    virtual ~DeviceFactory() = default;
    Common::shared_ptr<Device> pRoot() const;
};

} // namespace Core
