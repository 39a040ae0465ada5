#include "schema/drives/PhysicalDrive.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/CodeText.h"
#include "schema/devices/KeyText.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

#include <vector>

namespace Schema {

using namespace Interface::StorageMod::PhysicalDrive;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

// The equality key's kind of every physical drive, 4K-native or not.
const char EqualityKind = 0;

constexpr CodeText DriveTypeTexts[] = {
    {PhysicalDrive::DATA_DRIVE, ATTR_VALUE_DRIVE_TYPE_DATA},
    {PhysicalDrive::SPARE_DRIVE, ATTR_VALUE_DRIVE_TYPE_SPARE},
    {PhysicalDrive::UNASSIGNED_DRIVE, ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {PhysicalDrive::HBA_MODE_DRIVE, ATTR_VALUE_DRIVE_TYPE_HBA_MODE},
    {PhysicalDrive::HBA_MODE_PENDING_DRIVE, ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
    {PhysicalDrive::BARE_ARRAY_DATA_DRIVE, ATTR_VALUE_DRIVE_TYPE_DATA},
    {PhysicalDrive::BARE_ARRAY_SPARE_DRIVE, ATTR_VALUE_DRIVE_TYPE_SPARE},
    {PhysicalDrive::NATIVE_4K_DRIVE, ATTR_VALUE_DRIVE_TYPE_4KN},
};

// The drive type attribute of a drive of type `type`, or null: every drive
// of a type shares one held text of it.
const Core::Attribute* driveTypeAttribute(PhysicalDrive::EnDriveType type)
{
    constexpr std::size_t Count = sizeof DriveTypeTexts / sizeof DriveTypeTexts[0];
    static const std::vector<Core::Attribute> kept = [] {
        std::vector<Core::Attribute> attributes;
        attributes.reserve(Count);
        for (const CodeText& entry : DriveTypeTexts)
            attributes.emplace_back(ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(entry.text));
        return attributes;
    }();
    for (std::size_t i = 0; i < Count; ++i)
        if (DriveTypeTexts[i].code == static_cast<unsigned int>(type))
            return &kept[i];
    return nullptr;
}

} // namespace

PhysicalDrive::PhysicalDrive(const std::string& handle, const unsigned short& number, const EnDriveType& type)
    : ConcreteSCSIDevice(handle), ConcreteATADevice(handle), m_number(number), m_type(type)
{
    setEqualityKey(&EqualityKind, number);
    // The storage system's key text and the device number.
    keepKeyText(true, ATTR_NAME_DEVICE_NUMBER);
    // Every drive's type attribute shares one held text.
    static const Core::Attribute driveType(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    Receive(driveType);
    Receive(Core::Attribute(ATTR_NAME_DEVICE_NUMBER, std::to_string(number)));
    if (const Core::Attribute* driveType = driveTypeAttribute(type))
        Receive(*driveType);
}

std::string PhysicalDrive::toStringImpl() const
{
    return storageSystemKeyText(*this, ",PD:", getValueFor(ATTR_NAME_DEVICE_NUMBER));
}

bool PhysicalDrive::operator==(const Core::Device& other) const
{
    const PhysicalDrive* drive = dynamic_cast<const PhysicalDrive*>(&other);
    return drive != nullptr && drive->m_number == m_number;
}

Core::OperationReturn PhysicalDrive::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorPhysicalDrive>(visitor, *this);
}

void PhysicalDrive::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    Clear();
    if (const PhysicalDrive* drive = dynamic_cast<const PhysicalDrive*>(newer.get()))
        m_type = drive->m_type;
}

PhysicalDrive4KN::PhysicalDrive4KN(const std::string& handle, const unsigned short& number, const EnDriveType& type)
    : PhysicalDrive(handle, number, type)
{
    Receive(Core::Attribute(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN));
}

} // namespace Schema
