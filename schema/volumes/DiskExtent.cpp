#include "schema/volumes/DiskExtent.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/volumes/DiskExtentVocabulary.h"
#include "schema/devices/NumberedChild.h"
#include "schema/volumes/StorageVolumeDeviceVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::DiskExtent;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

DiskExtent::DiskExtent(const unsigned int& number, const unsigned long long& offset, const unsigned long long& size,
                       const std::string& mountPoint)
{
    Receive(Core::Attribute(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_DISK_EXTENT));
    Receive(Core::Attribute(ATTR_NAME_DISK_EXTENT_NUMBER, std::to_string(number)));
    Receive(Core::Attribute(ATTR_NAME_DISK_EXTENT_OFFSET, std::to_string(offset)));
    Receive(Core::Attribute(ATTR_NAME_DISK_EXTENT_SIZE, std::to_string(size)));
    Receive(Core::Attribute(ATTR_NAME_DISK_EXTENT_MOUNT_POINT, mountPoint.empty() ? std::string("Offline") : mountPoint));
}

std::string DiskExtent::toStringImpl() const
{
    std::string volumeKey;
    if (hasParent()) {
        Core::DeviceFinder finder(pParent());
        finder.AddAttribute(
            Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME));
        if (const Common::shared_ptr<Core::Device> volume = finder.find(Core::DeviceFinder::UP))
            volumeKey = volume->toString();
    }
    return volumeKey + ",DE:" + getValueFor(ATTR_NAME_DISK_EXTENT_NUMBER);
}

bool DiskExtent::operator==(const Core::Device& other) const
{
    return sameTypeAndNumber(*this, other, ATTR_VALUE_TYPE_DISK_EXTENT, ATTR_NAME_DISK_EXTENT_NUMBER);
}

Core::OperationReturn DiskExtent::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorDiskExtent>(visitor, *this);
}

} // namespace Schema
