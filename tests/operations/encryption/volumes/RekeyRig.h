// A controller where keys may be replaced: encryption supported and on, a
// working controller with its cache and transformation memory, the role
// passwords of the encryption rig. Its logical drives hang below one array.
#pragma once

#include "tests/operations/encryption/EncryptionOperationRig.h"

namespace EncryptionOperationTest {

constexpr const char* EncryptionOn = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";

struct RekeyRig : OperationRig {
    RekeyRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
              {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1024"}});
    }

    // An encrypted logical drive whose keys persist, healthy.
    Common::shared_ptr<Core::Device> encryptedDrive(unsigned short number, const Attributes& more = {})
    {
        Attributes attributes = {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionOn},
                                 {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                  "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};
        attributes.insert(attributes.end(), more.begin(), more.end());
        return logicalDrive(number, attributes);
    }
};

} // namespace EncryptionOperationTest
