// The multi-domain path records of a device behind a controller, from its
// Identify Physical Device answer: one record per path (0 to 7) marked
// present or failed, each with the path's two-character port (a NUL byte
// kept as part of it), its box, the device's bay, its path status and
// whether it is the active path.
#pragma once

#include "common/containers/List.h"
#include "core/attributes/AttributeValue.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

Common::list<Core::AttributeValue> pathRecords(const Common::WireBytes& status);

} // namespace Operations
