// The encryption commands (BMIC 1Eh): one record class per set sub-command
// and one per sense sub-command, each storing its sub-command as the
// parameter when it is sent. Sense and set numbers are counted apart; the
// CDB's first byte (26h read, 27h write) tells them apart. Every record
// zeroes its payload before the payload is freed, since it may carry a
// password, a key or the controller's answer about them.
#pragma once

#include "common/text/SecretWipe.h"
#include "transport/bmic/BmicSenseRecords.h"

#include <algorithm>
#include <cstddef>

// A set (write) of sub-command N: a zero-filled payload of the trait's
// size, into which the sender's staging block is copied.
template <class Trait, unsigned N>
class SetEncryptionClass : public SetControllerCommand<Trait> {
public:
    static constexpr unsigned SubCommand = N;

    SetEncryptionClass() = default;
    SetEncryptionClass(const unsigned char* staging, std::size_t length)
    {
        const std::size_t copied = std::min(length, this->payload.size());
        if (staging != nullptr && copied != 0)
            std::copy(staging, staging + copied, this->payload.bytes());
    }
    ~SetEncryptionClass() override { Common::wipeBytes(this->payload.bytes(), this->payload.size()); }
    SetEncryptionClass(const SetEncryptionClass&) = delete;
    SetEncryptionClass& operator=(const SetEncryptionClass&) = delete;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        this->parameter = N;
        return SetControllerCommand<Trait>::sendCommand(device);
    }
};

using SetControllerEncryptionIKEK = SetEncryptionClass<SetEncryptionIKEKTrait, 0x0A>;
using SetControllerEncryptionServerName = SetEncryptionClass<SetEncryptionServerNameTrait, 0x0B>;
using SetControllerEncryptionPassword = SetEncryptionClass<SetEncryptionPasswordTrait, 0x0C>;
using SetControllerEncryptionMode = SetEncryptionClass<SetEncryptionModeTrait, 0x0D>;
using SetControllerEncryptionLocalKEKCache = SetEncryptionClass<SetEncryptionLocalKEKCacheTrait, 0x0E>;
using SetControllerEncryptionRekey = SetEncryptionClass<SetEncryptionRekeyTrait, 0x10>;
using SetControllerEncryptionLockFirmware = SetEncryptionClass<SetEncryptionLockFirmwareTrait, 0x11>;
using SetControllerEncryptionReturnToFactory = SetEncryptionClass<SetEncryptionReturnToFactoryTrait, 0x12>;
using SetControllerEncryptionLocalKEK = SetEncryptionClass<SetEncryptionLocalKEKTrait, 0x13>;
using SetControllerEncryptionVerifyPassword = SetEncryptionClass<VerifyEncryptionPasswordTrait, 0x14>;
using SetControllerEncryptionRecoveryParams = SetEncryptionClass<SetEncryptionRecoveryParamsTrait, 0x15>;
using SetControllerEncryptionRecoveryCheck = SetEncryptionClass<SetEncryptionRecoveryTrait, 0x16>;
using SetControllerEncryptionForeignLocalKeyImport = SetEncryptionClass<SetEncryptionForeignLocalKeyTrait, 0x17>;
using SetControllerEncryptionRescanKeys = SetEncryptionClass<SetEncryptionRescanKeysTrait, 0x18>;
using SetControllerEncryptionSetBootPassword = SetEncryptionClass<SetEncryptionBootPasswordTrait, 0x19>;
using SetControllerEncryptionUnlockVolumes = SetEncryptionClass<SetEncryptionUnlockVolumesTrait, 0x1A>;
using SetControllerEncryptionBootPasswordRemove = SetEncryptionClass<SetEncryptionBootPasswordTrait, 0x1B>;
using SetControllerEncryptionBootPasswordSuspend = SetEncryptionClass<SetEncryptionBootPasswordTrait, 0x1C>;
using SetControllerEncryptionBootPasswordResume = SetEncryptionClass<SetEncryptionBootPasswordTrait, 0x1D>;
using SetControllerEncryptionRoleServices = SetEncryptionClass<SetEncryptionRoleServicesTrait, 0x20>;
using SetControllerEncryptionRoleServicesReset = SetEncryptionClass<SetEncryptionRoleServicesResetTrait, 0x21>;
using SetControllerEncryptionDriveFeatures = SetEncryptionClass<SetEncryptionDriveSpecificFeaturesTrait, 0x22>;

// The senses (reads), by sub-command.
template <class Trait, unsigned N>
using SenseEncryption = SenseEncryptionClass<SenseControllerCommand<Trait>, Trait, N>;

using SenseEncryptionLocalKEKCacheAttributes = SenseEncryption<SenseEncryptionLocalKEKCacheAttributesTrait, 1>;
using SenseEncryptionRoleAttributes = SenseEncryption<SenseEncryptionRoleAttributesTrait, 2>;
using SenseEncryptionRecoveryQuestion = SenseEncryption<SetEncryptionRecoveryParamsTrait, 3>;
using SenseEncryptionGetKey = SenseEncryption<SenseEncryptionGetKeyTrait, 4>;
using SenseEncryptionGetServerName = SenseEncryption<SenseEncryptionGetServerNameTrait, 5>;
using SenseEncryptionBootPasswordStatus = SenseEncryption<SenseEncryptionBootPasswordStatusTrait, 6>;
using SenseEncryptionIKEKStatus = SenseEncryption<SenseEncryptionIKEKStatusTrait, 7>;
using SenseEncryptionBootStatus = SenseEncryption<SenseEncryptionBootStatusTrait, 8>;
using SenseEncryptionPasswordStatus = SenseEncryption<SenseEncryptionPasswordStatusTrait, 9>;
using SenseEncryptionKeyManagerStatus = SenseEncryption<SenseEncryptionKeyManagerStatusTrait, 10>;
