// The logical drives below a device, in the order a downward device search
// meets them (each device before its children, nothing at or below a device
// that is no longer valid): the logical-drive nodes that still carry the
// logical-drive type. The walk is kept per start device until a subtree
// holding a logical drive is attached or detached
// (Core::trackedShapeRevision), so the read of every logical drive of a
// controller does not walk the whole controller again for its mirror peer.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace Schema {

// The first logical drive below `start` whose "ATTR_NAME_SIGNATURE" is
// present and equals `signature` byte for byte; empty when none.
Common::shared_ptr<Core::Device> logicalDriveWithSignatureBelow(const Common::shared_ptr<Core::Device>& start,
                                                                const std::string& signature);

} // namespace Schema
