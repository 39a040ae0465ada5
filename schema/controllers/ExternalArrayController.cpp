#include "schema/controllers/ExternalArrayController.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"
#include "schema/devices/KeyText.h"
#include "transport/handles/DeviceHandle.h"

namespace Schema {

using namespace Interface::StorageMod::ExternalArrayController;

ExternalArrayController::ExternalArrayController(const std::string& handle) : ConcreteSCSIDevice(handle)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER));
    Receive(Core::Attribute(ATTR_NAME_DEVICE_NUMBER, bmicIndex()));
}

unsigned short ExternalArrayController::bmicIndex() const
{
    return Core::SysMod::getDeviceIndex(handle());
}

std::string ExternalArrayController::toStringImpl() const
{
    return storageSystemKeyText(*this, ",EAC:", bmicIndex());
}

bool ExternalArrayController::operator==(const Core::Device& other) const
{
    const ExternalArrayController* controller = dynamic_cast<const ExternalArrayController*>(&other);
    return controller != nullptr && Core::SysMod::isSameDevice(handle(), controller->handle());
}

Core::OperationReturn ExternalArrayController::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorExternalArrayController>(visitor, *this);
}

} // namespace Schema
