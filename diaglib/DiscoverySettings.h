// The two process-wide framework policies the library sets, each through
// the framework's own write operation on a device: which controllers the
// controller discovery takes, and the command cache. A device that does
// not offer the operation is left alone; results are not looked at.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

namespace KVXCOMMON {

// On the root: discovery takes only the supported controllers, in one run
// of the allowed-controller operation with the mask type and every name.
void EnableSupportedControllers(Common::shared_ptr<Core::Device> device);
// On the root: the command cache and per-device caching by default on.
void EnableCommandCache(Common::shared_ptr<Core::Device> device);
// On the root: the cache off and on again, so that it is on and empty. On
// any other device that offers the cache operation (a controller with a
// cache record): caching on for it and its cached answers dropped.
void ClearCommandCache(Common::shared_ptr<Core::Device> device);
// On a controller that offers the cache operation: caching off for it,
// its cached answers dropped.
void DisableCommandCache(Common::shared_ptr<Core::Device> device);

} // namespace KVXCOMMON
