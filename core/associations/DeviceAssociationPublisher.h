// Base of the objects that hand associations to a device (the association
// operations).
#pragma once

namespace Core {

class DeviceAssociationPublisher {
public:
    virtual ~DeviceAssociationPublisher() = default;
};

} // namespace Core
