#include "schema/filters/FilterIsNotBackupSet.h"

#include "core/devicemodel/Device.h"
#include "schema/search/ControllerFinders.h"

namespace {

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* ArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* DriveTypeName = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
constexpr const char* BackupDriveType = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";

constexpr const char* Reason = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET";
constexpr const char* LogicalDriveComment =
    "The ATTR_NAME_LOGICAL_DRIVE_TYPE value of this logical drive is ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
constexpr const char* ArrayComment = "This array has one or more logical volumes with ATTR_NAME_LOGICAL_DRIVE_TYPE set "
                                     "to ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";

bool isBackup(const Core::Device& device) { return device.hasAttributeAndIs(DriveTypeName, BackupDriveType); }

} // namespace

Core::FilterReturn FilterIsNotBackupSet::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device)
        return result;
    if (device->hasAttributeAndIs(TypeName, LogicalDriveType)) {
        if (isBackup(*device)) {
            result = Reason;
            result.Comment(LogicalDriveComment);
        }
    } else if (device->hasAttributeAndIs(TypeName, ArrayType)) {
        const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(device);
        for (const auto& drive : *logicalDrives) {
            if (drive && isBackup(*drive)) {
                result = Reason;
                result.Comment(ArrayComment);
                break;
            }
        }
    }
    return result;
}
