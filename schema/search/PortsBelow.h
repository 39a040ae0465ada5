// The ports below a device, in the order a downward device search meets
// them (each device before its children, nothing at or below a device that
// is no longer valid): the port nodes that still carry the port type. The
// walk itself is kept per start device until a subtree holding a port is
// attached or detached (Core::trackedShapeRevision), so asking it for every
// drive of a controller of a thousand drives walks the controller once;
// each answer asks the kept ports again for their validity and type.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

namespace Schema {

Core::DeviceList portsBelow(const Common::shared_ptr<Core::Device>& start);

} // namespace Schema
