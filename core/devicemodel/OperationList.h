// The operations enabled for one device type, in the order they were added.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"

namespace Core {

class DeviceOperation;

using OperationList = Common::list<Common::shared_ptr<DeviceOperation>>;

} // namespace Core
