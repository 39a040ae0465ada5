// The volatile-key actions on encrypted units.
#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Operations {

class WriteSetEncryptionVolatileKey {
public:
    // Whether a logical drive at or below `array` waits for its key
    // (status "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"); false for
    // a device without logical drives.
    static bool hasMissingKeysInArray(Common::shared_ptr<Core::Device> array);
};

} // namespace Operations
