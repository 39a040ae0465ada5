/*
 * Walks the logical drives found for an array and stops at the first whose status reports a
 * missing key; a null array answers false.
 */
#include "operations/encryption/WriteSetEncryptionVolatileKey.h"

#include "schema/ControllerFinders.h"

namespace Operations {

bool WriteSetEncryptionVolatileKey::hasMissingKeysInArray(Common::shared_ptr<Core::Device> array)
{
    if (!array)
        return false;
    for (const Common::shared_ptr<Core::Device>& drive : logicalDriveFinder(array))
        if (drive && drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"))
            return true;
    return false;
}

} // namespace Operations
