#include "core/devicemodel/VisitorDevice.h"

#include "core/devicemodel/Device.h"

namespace Core {

OperationReturn VisitorDevice::visit(Device& device)
{
    // The device's own dispatch calls back the visit of its concrete type.
    return device.performImpl(*this);
}

} // namespace Core
