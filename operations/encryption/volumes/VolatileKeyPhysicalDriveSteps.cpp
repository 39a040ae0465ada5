#include "operations/encryption/volumes/VolatileKeyPhysicalDriveSteps.h"

#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

using EncryptionUnitSteps::applyWhileAvailable;
using EncryptionUnitSteps::refuse;

Core::FilterReturn volatileKeyPhysicalDriveSteps(const Common::shared_ptr<Core::Device>& physicalDrive,
                                                 const Common::shared_ptr<Core::Device>& controller,
                                                 const VolatileDriveTest& volatileTest)
{
    constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    Core::FilterReturn result;
    if (!physicalDrive || !controller) {
        refuse(result, NotApplicable);
        return result;
    }
    applyWhileAvailable(result, FilterEncryptionCheckControllerOneButtonMode(), controller);
    applyWhileAvailable(result, FilterControllerStatus(), physicalDrive);
    applyWhileAvailable(result, FilterEncryptionStatus(), controller);
    if (result && !physicalDrive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
        refuse(result, NotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK");
    if (result && !physicalDrive->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE",
                                                    "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"))
        refuse(result, NotApplicable, "The physical drive is not encrypted");
    if (result)
        volatileTest(*physicalDrive, result);
    if (result && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE");
    applyWhileAvailable(result, FilterEncryptionCheckControllerLockout(), controller);
    return result;
}

} // namespace Operations
