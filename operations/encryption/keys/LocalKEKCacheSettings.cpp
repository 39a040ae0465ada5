#include "operations/encryption/keys/LocalKEKCacheSettings.h"

namespace Operations {

LocalKEKCacheSettings senseLocalKEKCache(Encryption& encryption, Core::OperationReturn& result)
{
    LocalKEKCacheSettings s;
    encryption.SenseLocalKEKCache(s.supported, s.attemptsValid, s.intervalValid, s.reserved, s.persistenceSupported,
                                  s.persistenceEnabled, s.minAttempts, s.maxAttempts, s.attempts, s.minInterval,
                                  s.maxInterval, s.interval, s.flags, result);
    if (!result)
        s = LocalKEKCacheSettings();
    return s;
}

} // namespace Operations
