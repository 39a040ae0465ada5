// The encryption mode setup over the simulated encryption engine: a
// controller fresh from the factory (no password, encryption off, the
// one-button rig's logical drives and scripted random source) or one set
// up before, its crypto officer logged in with local keys and encryption
// on. A case changes what it needs, performs the visit and reads the sets
// the engine was sent.
#pragma once

#include "operations/encryption/keys/WriteSetEncryptionMode.h"
#include "tests/operations/encryption/OneButtonSetupRig.h"
#include "tests/operations/encryption/OfflineSupportGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ModeSetupTest {

using namespace OneButtonTest;
using E = Encryption;
using Engine = Sim::BmicEncryption;

constexpr const char* SetupType = "ATTR_NAME_ENCRYPTION_SETUP_TYPE";
constexpr const char* Auto = "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO";
constexpr const char* Manual = "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL";
constexpr const char* NewPassword = "ATTR_NAME_NEW_PASSWORD";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* Enabled = "ATTR_NAME_ENCRYPTION_ENABLED";
constexpr const char* On = "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE";
constexpr const char* Off = "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE";
constexpr const char* Standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
constexpr const char* LocalKeys = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
constexpr const char* RemoteKeys = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
constexpr const char* Mixed = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
constexpr const char* MixedOn = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE";
constexpr const char* MixedOff = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE";
constexpr const char* NewCryptoPassword = "New#Crypto42";
constexpr const char* LocalKeyName = "LocalMaster01";

constexpr uint32_t SetRemoteKey = 0x0A, SetPasswordSub = 0x0C, SetModeSub = 0x0D, LockFirmwareSub = 0x11,
                   FactorySub = 0x12, SetLocalKey = 0x13, RecoverySub = 0x15;
// Identify's encryption status bits.
constexpr uint32_t StatusOn = 0x1, StatusLocal = 0x4, StatusPlaintext = 0x80000;

struct ModeRig : OneButtonRig {
    // Set up before: the rig's crypto-officer password, local keys with a
    // local key name, encryption on, the crypto officer logged in.
    void configured(uint32_t status = StatusOn | StatusLocal)
    {
        engine->setPassword(Engine::CryptoOfficer, EncryptionTest::CryptoPassword);
        engine->setEncryptionStatus(status);
        says({{PasswordSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
              {"ATTR_NAME_ENCRYPTION_ENABLED", (status & StatusOn) ? On : Off},
              {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE"}});
        ASSERT_TRUE(loginAs(E::CRYPTO_OFFICER));
        engine->clearSets();
    }

    Core::OperationReturn performMode(const Attributes& arguments)
    {
        setArguments(mode, arguments);
        return mode.visit(*controller);
    }
    // Every sub-command sent, verifications included.
    std::vector<uint32_t> allSets() const
    {
        std::vector<uint32_t> found;
        for (const auto& set : engine->sets())
            found.push_back(set.subCommand);
        return found;
    }

    Operations::WriteSetEncryptionMode mode;
};

} // namespace ModeSetupTest
