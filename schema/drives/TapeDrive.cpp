#include "schema/drives/TapeDrive.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/KeyText.h"
#include "schema/drives/TapeDriveVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::TapeDrive;

TapeDrive::TapeDrive(const std::string& handle, unsigned short number) : ConcreteSCSIDevice(handle), m_number(number)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_TAPE_DRIVE));
    Receive(Core::Attribute(ATTR_NAME_DEVICE_NUMBER, std::to_string(m_number)));
}

std::string TapeDrive::toStringImpl() const
{
    return storageSystemKeyText(*this, ",TD:", m_number);
}

bool TapeDrive::operator==(const Core::Device& other) const
{
    const TapeDrive* tape = dynamic_cast<const TapeDrive*>(&other);
    return tape != nullptr && tape->m_number == m_number;
}

Core::OperationReturn TapeDrive::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorTapeDrive>(visitor, *this);
}

} // namespace Schema
