#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"

#include "schema/search/ControllerFinders.h"

namespace Operations {

namespace {

struct Flag {
    const char* name;
    const char* value;
};

constexpr Flag TransformationFlags[] = {
    {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE"},
    {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_TRUE"},
    {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE"},
    {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE"},
};

} // namespace

EncryptionLogicalDriveScan scanEncryptionLogicalDrives(const Common::shared_ptr<Core::Device>& controller)
{
    EncryptionLogicalDriveScan scan;
    if (!controller)
        return scan;
    for (const auto& drive : logicalDriveFinder(controller)) {
        if (!drive)
            continue;
        if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
            scan.encrypted = true;
        if (drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"))
            scan.withoutKey = true;
        for (const Flag& flag : TransformationFlags)
            if (drive->hasAttributeAndIs(flag.name, flag.value))
                scan.transforming = true;
    }
    return scan;
}

} // namespace Operations
