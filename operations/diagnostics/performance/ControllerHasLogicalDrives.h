// The availability test the performance-monitoring operations share: the
// device's storage system (the nearest controller or host bus adapter at or
// above it) must be found, and its logical-drive count not 0.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

namespace Operations {

// Unavailable "not applicable" without a storage system, "controller not
// configured" while it counts no logical drive; `result` is left as it is
// otherwise.
void requireLogicalDrives(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result);

} // namespace Operations
