// The availability tests of a physical drive whose volatile-key option is
// to change: the controller not in one-button mode and healthy (asked of
// the drive itself), its encryption working, the drive OK and encrypted,
// keys from a key manager and the controller not locked. Between the
// encryption and the key-manager tests each operation asks its own
// volatile-key test of the drive.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

#include <functional>

namespace Operations {

using VolatileDriveTest = std::function<void(const Core::Device& drive, Core::FilterReturn& result)>;

// A fresh answer; `volatileTest` runs only while it is still available.
Core::FilterReturn volatileKeyPhysicalDriveSteps(const Common::shared_ptr<Core::Device>& physicalDrive,
                                                 const Common::shared_ptr<Core::Device>& controller,
                                                 const VolatileDriveTest& volatileTest);

} // namespace Operations
