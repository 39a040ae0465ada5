// The visitor side of performing an operation: the device is handed the
// visitor, and the device's own dispatch calls back the visit method of its
// concrete type. Concrete operations implement the typed visit methods of
// the per-type visitor interfaces of the device classes.
#pragma once

#include "core/operations/OperationReturn.h"

namespace Core {

class Device;

class VisitorDevice {
public:
    virtual ~VisitorDevice() = default;

    // Hands this visitor to the device, which calls back the visit of its
    // concrete type, or answers "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE" when
    // this visitor does not handle that type.
    virtual OperationReturn visit(Device& device);
};

} // namespace Core
