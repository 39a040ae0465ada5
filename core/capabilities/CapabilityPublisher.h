// Mix-in of the operations that describe their arguments as a capability
// tree. Core::DeviceOperation declares the same virtual, so an operation
// deriving from both overrides both with one getCapabilityPtr.
#pragma once

#include "common/containers/SharedPtr.h"

namespace Core {

class Capability;
class Device;

class CapabilityPublisher {
public:
    virtual ~CapabilityPublisher() = default;
    // The arguments and values the operation accepts on the device; by
    // default a new, empty root (an operation without arguments).
    virtual Common::shared_ptr<Capability> getCapabilityPtr(Common::shared_ptr<Device> device);
};

} // namespace Core
