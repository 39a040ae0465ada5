#include "schema/controllers/FailedArrayController.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/FailedArrayControllerVocabulary.h"

namespace Schema {

FailedArrayController::FailedArrayController(const std::string& key) : m_key(key)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                            Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER));
}

std::string FailedArrayController::toStringImpl() const
{
    return "FAC:" + m_key;
}

bool FailedArrayController::operator==(const Core::Device& other) const
{
    const FailedArrayController* controller = dynamic_cast<const FailedArrayController*>(&other);
    return controller != nullptr && controller->m_key == m_key;
}

Core::OperationReturn FailedArrayController::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorFailedArrayController>(visitor, *this);
}

} // namespace Schema
