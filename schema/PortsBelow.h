// The ports below a device, in the order a downward device search meets
// them (each device before its children, nothing at or below a device that
// is no longer valid): the port nodes that still carry the port type. Only
// ports are asked for an attribute on the way, so the walk over a
// controller of a thousand drives costs a pointer check a device.
#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Schema {

Core::DeviceList portsBelow(const Common::shared_ptr<Core::Device>& start);

} // namespace Schema
