#include "operations/encryption/volumes/VolatileKeyPhysicalDriveSteps.h"

#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterChain.h"

namespace Operations {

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
    return FilterChain(physicalDrive)
        .apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
        .apply(FilterControllerStatus())
        .apply(FilterEncryptionStatus(), controller)
        .test([&] { return physicalDrive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"); },
              NotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK")
        .test(
            [&] {
                return physicalDrive->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE",
                                                        "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE");
            },
            NotApplicable, "The physical drive is not encrypted")
        .step([&](Core::FilterReturn& found) { volatileTest(*physicalDrive, found); })
        .test(
            [&] {
                return !controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                      "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE");
            },
            "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE")
        .apply(FilterEncryptionCheckControllerLockout(), controller)
        .result();
}

} // namespace Operations
