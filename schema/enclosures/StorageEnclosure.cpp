#include "schema/enclosures/StorageEnclosure.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/KeyText.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::StorageEnclosure;

StorageEnclosure::StorageEnclosure(unsigned char box, const std::string& serialNumber,
                                   const std::string& uniqueIdentifier, const unsigned char& nonDiskDriveNumber)
    : m_uniqueIdentifier(uniqueIdentifier), m_nonDiskDriveNumber(nonDiskDriveNumber)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_STORAGE_ENCLOSURE));
    Receive(Core::Attribute(ATTR_NAME_BOX, std::to_string(box)));
    Receive(Core::Attribute(ATTR_NAME_SERIAL_NUMBER, serialNumber));
}

void StorageEnclosure::AddDriveCageLocation(const CageLocation& location)
{
    m_cageLocations.push_back(location);
}

std::string StorageEnclosure::toStringImpl() const
{
    return storageSystemKeyText(*this, ",SE:", m_uniqueIdentifier);
}

bool StorageEnclosure::operator==(const Core::Device& other) const
{
    const StorageEnclosure* enclosure = dynamic_cast<const StorageEnclosure*>(&other);
    return enclosure != nullptr && enclosure->m_uniqueIdentifier == m_uniqueIdentifier;
}

Core::OperationReturn StorageEnclosure::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorStorageEnclosure>(visitor, *this);
}

void StorageEnclosure::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    const StorageEnclosure* enclosure = dynamic_cast<const StorageEnclosure*>(newer.get());
    if (enclosure == nullptr || enclosure == this)
        return;
    m_uniqueIdentifier = enclosure->m_uniqueIdentifier;
    m_cageLocations = enclosure->m_cageLocations;
    m_nonDiskDriveNumber = enclosure->m_nonDiskDriveNumber;
    sepDevice = enclosure->sepDevice;
}

} // namespace Schema
