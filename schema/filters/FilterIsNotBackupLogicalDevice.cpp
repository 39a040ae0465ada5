#include "schema/filters/FilterIsNotBackupLogicalDevice.h"

#include "core/devicemodel/Device.h"

Core::FilterReturn FilterIsNotBackupLogicalDevice::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_ARRAY" &&
        device->getValueFor("ATTR_NAME_ARRAY_TYPE") == "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP") {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
        result.Comment("This array is a backup array - ATTR_NAME_ARRAY_TYPE == ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP");
    } else if (type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE" &&
               device->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE") ==
                   "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP") {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
        result.Comment("This logical volume is a backup volume - ATTR_NAME_LOGICAL_DRIVE_TYPE == "
                       "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP");
    }
    return result;
}
