// Base through which an operation hands a device it found to a device
// subscriber (the parent device that receives it).
#pragma once

namespace Core {

class DevicePublisher {
public:
    virtual ~DevicePublisher() = default;
};

} // namespace Core
