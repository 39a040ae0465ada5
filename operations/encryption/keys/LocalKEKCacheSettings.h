// What a controller's local master-key cache reports of itself: whether
// the cache and its persistence are supported, the retry attempts and
// retry interval with their limits, and the cache's control flags. The
// operations that change the cache start from these and send back what
// they do not change.
#pragma once

#include "core/operations/OperationReturn.h"
#include "schema/encryption/Encryption.h"

namespace Operations {

struct LocalKEKCacheSettings {
    bool supported = false, attemptsValid = false, intervalValid = false, reserved = false;
    bool persistenceSupported = false, persistenceEnabled = false;
    unsigned short minAttempts = 0, maxAttempts = 0, attempts = 0;
    unsigned short minInterval = 0, maxInterval = 0, interval = 0;
    unsigned int flags = 0;
};

// One read of the cache's attributes through `result`. A failed read
// answers an unsupported cache without persistence, with no retries and
// no flags.
LocalKEKCacheSettings senseLocalKEKCache(Encryption& encryption, Core::OperationReturn& result);

} // namespace Operations
