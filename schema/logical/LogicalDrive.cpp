#include "schema/logical/LogicalDrive.h"

#include "common/text/Conversion.h"
#include "common/containers/List.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/devices/KeyText.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/volumes/StorageVolumeVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::LogicalDrive;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

constexpr unsigned short DefaultBlockSize = 512;

// The statuses under which configuration operations leave a drive alone.
constexpr const char* StatusesNotOK[] = {
    ATTR_VALUE_STATUS_FAILED,
    ATTR_VALUE_STATUS_NOT_CONFIGURED,
    ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED,
    ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
    ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
    ATTR_VALUE_STATUS_EJECTED,
    ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    ATTR_VALUE_STATUS_RPI_IN_PROGRESS,
};

} // namespace

LogicalDrive::LogicalDrive(const unsigned short& number, const std::string& handle)
    : ConcreteSCSIDevice(handle), ConcreteLogicalIODevice(handle)
{
    // The storage system's key text and the drive number.
    keepKeyText(true, ATTR_NAME_DRIVE_NUMBER);
    Receive(Core::Attribute(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Receive(Core::Attribute(ATTR_NAME_DRIVE_NUMBER, std::to_string(number)));
}

unsigned short LogicalDrive::logicalDriveNumber() const
{
    return Conversion::toNumber<unsigned short>(getValueFor(ATTR_NAME_DRIVE_NUMBER));
}

unsigned short LogicalDrive::logicalDriveBlockSize() const
{
    if (!hasAttribute(ATTR_NAME_BLOCK_SIZE))
        return DefaultBlockSize;
    return Conversion::toNumber<unsigned short>(getValueFor(ATTR_NAME_BLOCK_SIZE));
}

void LogicalDrive::AddState(const std::string& state)
{
    using ValueList = Common::list<Core::AttributeValue>;
    const Core::AttributeValue held = getPublicValueFor(ATTR_NAME_STATE);
    ValueList states = held.holds<ValueList>() ? held.get<ValueList>() : ValueList();
    states.push_back(Core::AttributeValue(state));
    Receive(Core::Attribute(ATTR_NAME_STATE, Core::AttributeValue(states)));
}

bool LogicalDrive::IsStatusOK(LogicalDrive* drive)
{
    if (drive == nullptr)
        return false;
    const std::string status = drive->getValueFor(ATTR_NAME_STATUS);
    for (const char* notOK : StatusesNotOK) {
        if (status == notOK)
            return false;
    }
    return true;
}

namespace {

// The in-use text of the first storage volume associated with the drive;
// empty without one.
std::string firstVolumeUse(const Core::Device& drive)
{
    using namespace Interface::StorageMod::StorageVolume;
    if (!drive.hasAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE))
        return std::string();
    const Common::shared_ptr<Core::DeviceAssociation> volumes =
        drive.getAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE);
    if (!volumes || volumes->beginDevice() == volumes->endDevice())
        return std::string();
    const Common::shared_ptr<Core::Device>& first = *volumes->beginDevice();
    if (!first || !first->hasAttribute(ATTR_NAME_VOLUME_IN_USE))
        return std::string();
    return first->getValueFor(ATTR_NAME_VOLUME_IN_USE);
}

} // namespace

bool LogicalDrive::isLogicalDriveInUse() const
{
    using namespace Interface::StorageMod::StorageVolume;
    // A volume whose use cannot be known counts as used: a change that
    // checks this is refused rather than made to a drive that may be
    // mounted.
    const std::string use = firstVolumeUse(*this);
    return use == ATTR_VALUE_VOLUME_IN_USE_TRUE || use == ATTR_VALUE_VOLUME_IN_USE_UNKNOWN;
}

bool LogicalDrive::isLogicalDriveUseUnknown() const
{
    return firstVolumeUse(*this) == Interface::StorageMod::StorageVolume::ATTR_VALUE_VOLUME_IN_USE_UNKNOWN;
}

std::string LogicalDrive::toStringImpl() const
{
    return storageSystemKeyText(*this, ",LD:", getValueFor(ATTR_NAME_DRIVE_NUMBER));
}

bool LogicalDrive::operator==(const Core::Device& other) const
{
    return other.hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_LOGICAL_DRIVE) &&
           other.hasAttributeAndIs(ATTR_NAME_DRIVE_NUMBER, getValueFor(ATTR_NAME_DRIVE_NUMBER));
}

Core::OperationReturn LogicalDrive::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorLogicalDrive>(visitor, *this);
}

} // namespace Schema
