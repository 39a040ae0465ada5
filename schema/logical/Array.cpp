#include "schema/logical/Array.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/devices/CodeText.h"
#include "schema/devices/KeyText.h"

namespace Schema {

using namespace Interface::StorageMod::Array;

namespace {

constexpr CodeText SpareRebuildModeTexts[] = {
    {Array::DEDICATED_SPARES, ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
    {Array::ROAMING_SPARES, ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
};

constexpr CodeText DriveTypeMixingTexts[] = {
    {0, ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
    {1, ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION},
    {2, ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY},
    {3, ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY},
};

} // namespace

Array::Array(unsigned short number, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
             const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
             const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failedDrives,
             const Common::list<LogicalDriveDetails>& details, ArraySpareType spareType, bool acceleratedIOMode)
    : m_details(details), m_number(number), m_logicalDrives(logicalDrives), m_dataDrives(dataDrives),
      m_transientDataDrives(transientDataDrives), m_spareDrives(spareDrives), m_activeSpares(activeSpares),
      m_failedDrives(failedDrives), m_spareType(spareType), m_acceleratedIOMode(acceleratedIOMode)
{
    // The storage system's key text and the number.
    keepKeyText(true);
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_ARRAY));
    Receive(Core::Attribute(ATTR_NAME_ARRAY_NUMBER, std::to_string(number)));
    if (const char* mode = textOfCode(SpareRebuildModeTexts, spareType, nullptr))
        Receive(Core::Attribute(ATTR_NAME_SPARE_REBUILD_MODE, mode));
}

void Array::AddLogicalDriveNumber(unsigned short number)
{
    m_logicalDrives.set(number);
}

void Array::RemoveLogicalDriveNumber(unsigned short number)
{
    m_logicalDrives.reset(number);
}

std::string Array::driveTypeMixing(const unsigned char& code)
{
    return textOfCode(DriveTypeMixingTexts, code, ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED);
}

std::string Array::toStringImpl() const
{
    return storageSystemKeyText(*this, ",A:", m_number);
}

bool Array::operator==(const Core::Device& other) const
{
    const Array* array = dynamic_cast<const Array*>(&other);
    if (array == nullptr)
        return false;
    if (m_dataDrives == array->m_dataDrives)
        return true;
    if (m_logicalDrives != array->m_logicalDrives)
        return false;
    PhysicalDriveMap common = m_dataDrives;
    common.andIn(array->m_dataDrives);
    return common.count() != 0;
}

Core::OperationReturn Array::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorArray>(visitor, *this);
}

void Array::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    const Array* array = dynamic_cast<const Array*>(newer.get());
    if (array == nullptr)
        return;
    if (m_number != array->m_number) {
        m_number = array->m_number;
        keyFieldChanged();
    }
    m_logicalDrives = array->m_logicalDrives;
    m_dataDrives = array->m_dataDrives;
    m_transientDataDrives = array->m_transientDataDrives;
    m_spareDrives = array->m_spareDrives;
    m_activeSpares = array->m_activeSpares;
    m_failedDrives = array->m_failedDrives;
    m_spareType = array->m_spareType;
    if (array != this)
        m_details = array->m_details;
    m_acceleratedIOMode = array->m_acceleratedIOMode;
    m_deleted = false;
}

} // namespace Schema
