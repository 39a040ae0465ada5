#include "schema/enclosures/Expander.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/enclosures/ExpanderVocabulary.h"
#include "schema/devices/KeyText.h"
#include "transport/handles/DeviceHandle.h"

namespace Schema {

using namespace Interface::StorageMod::Expander;

Expander::Expander(const std::string& handle) : ConcreteSCSIDevice(handle)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_EXPANDER));
    Receive(Core::Attribute(ATTR_NAME_DEVICE_NUMBER, bmicIndex()));
}

unsigned short Expander::bmicIndex() const
{
    return Core::SysMod::getDeviceIndex(handle());
}

std::string Expander::toStringImpl() const
{
    return storageSystemKeyText(*this, ",E:", bmicIndex());
}

bool Expander::operator==(const Core::Device& other) const
{
    const Expander* expander = dynamic_cast<const Expander*>(&other);
    return expander != nullptr && Core::SysMod::isSameDevice(handle(), expander->handle());
}

Core::OperationReturn Expander::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorExpander>(visitor, *this);
}

} // namespace Schema
