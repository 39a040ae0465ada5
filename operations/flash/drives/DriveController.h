// The array controller a physical drive's commands go to: from the drive's
// storage system (the nearest array controller, host bus adapter or failed
// controller above it) the first array controller at or below it.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

namespace Operations {

// Empty for a drive behind a host bus adapter or a failed controller only.
Common::shared_ptr<Core::Device> driveArrayController(const Common::shared_ptr<Core::Device>& drive);

} // namespace Operations
