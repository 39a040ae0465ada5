#include "schema/enclosures/DriveCage.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/devices/KeyText.h"

namespace Schema {

using namespace Interface::StorageMod::DriveCage;

DriveCage::DriveCage(unsigned char bus, unsigned char target, const std::string& port,
                     const PhysicalDriveMap& installed)
    : m_bus(bus), m_target(target), m_port(port), m_installed(installed)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_DRIVE_CAGE));
    Receive(Core::Attribute(ATTR_NAME_PORT, port));
}

std::string DriveCage::toStringImpl() const
{
    return storageSystemKeyText(*this, ",DC:", std::to_string(m_bus) + ":" + std::to_string(m_target) + ":" + m_port);
}

bool DriveCage::operator==(const Core::Device& other) const
{
    const DriveCage* cage = dynamic_cast<const DriveCage*>(&other);
    return cage != nullptr && cage->m_bus == m_bus && cage->m_target == m_target && cage->m_port == m_port;
}

Core::OperationReturn DriveCage::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorDriveCage>(visitor, *this);
}

void DriveCage::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    const DriveCage* cage = dynamic_cast<const DriveCage*>(newer.get());
    if (cage == nullptr || cage == this)
        return;
    m_bus = cage->m_bus;
    m_target = cage->m_target;
    m_port = cage->m_port;
    m_installed = cage->m_installed;
}

} // namespace Schema
