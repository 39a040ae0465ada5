// The operations enabled for one device type, in the order they were added.
#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"

namespace Core {

class DeviceOperation;

using OperationList = Common::list<Common::shared_ptr<DeviceOperation>>;

} // namespace Core
