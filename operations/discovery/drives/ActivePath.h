// The active path of a device behind a multi-path controller, from its
// Identify Physical Device answer: the connector name and box of the path
// that bActivePathNumber names, when that path is present.
#pragma once

#include "core/devicemodel/Device.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

// Publishes "ATTR_NAME_ACTIVE_PATH_PORT" and "ATTR_NAME_ACTIVE_PATH_BOX" on
// `device` when `controller` supports multiple paths and the active path
// (0 to 7) is marked present; nothing otherwise.
void publishActivePath(Core::Device& device, const Core::Device& controller, const Common::WireBytes& status);

} // namespace Operations
