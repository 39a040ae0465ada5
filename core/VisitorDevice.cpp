#include "core/VisitorDevice.h"

#include "core/KAVUModVocabulary.h"

namespace Core {

namespace {

VisitorDevice::DeviceDispatch s_deviceDispatch = nullptr;

} // namespace

void VisitorDevice::SetDeviceDispatch(DeviceDispatch dispatch)
{
    s_deviceDispatch = dispatch;
}

OperationReturn VisitorDevice::visit(Device& device)
{
    if (s_deviceDispatch == nullptr)
        return OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    return s_deviceDispatch(device, *this);
}

} // namespace Core
