// The one-button path of the encryption mode setup: the setup in order
// with and without encoding, the encode choice refused before anything is
// sent, a failed first setup returned to factory mode, a failed setup of a
// controller set up before left as it is, the manual arguments ignored,
// and the logout that ends every run.
#include "tests/operations/encryption/keys/ModeSetupRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ModeSetupTest;

// Runs the automatic setup against the simulated engine and judges it mainly by the ordered
// sub-commands the engine recorded. This list is how a successful run must begin. The failure
// tests make the engine refuse one sub-command and compare the whole recorded list, so an extra
// request after the refusal shows up as well.
const std::vector<uint32_t> SetupSets = {SetPasswordSub, VerifyPassword, RecoverySub, SetLocalKey, SetModeSub,
                                         LockFirmwareSub};

TEST(EncryptionModeOneButton, SetsUpEncodingAsAskedAndLogsOut)
{
    struct Case {
        const char* what;
        Attributes arguments;
        // Logical drives expected to be encoded. Drive 1 is marked encrypted before each run, so
        // encoding gives 0, 2, 3.
        std::vector<uint32_t> encoded;
    };
    const Case cases[] = {
        {"encoding the eligible drives", {{SetupType, Auto}, {EncodeData, EncodeTrue}}, {0, 2, 3}},
        {"encoding nothing", {{SetupType, Auto}, {EncodeData, EncodeFalse}}, {}},
        {"no encode choice", {{SetupType, Auto}}, {}},
        {"manual arguments are ignored",
         {{SetupType, Auto}, {EncodeData, EncodeTrue}, {NewPassword, NewCryptoPassword}, {Enabled, Off},
          {KekName, LocalKeyName}},
         {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeRig rig;
        rig.setEncrypted(1, true);
        const Core::OperationReturn result = rig.performMode(c.arguments);
        ASSERT_TRUE(result) << result.getValueFor(FailureReason);
        std::vector<uint32_t> setup = rig.allSets();
        // Encoding may add requests after the six setup steps, so only the first six are compared.
        // Taking the smaller size keeps a list that stopped early short, where a plain resize
        // would pad it with zeros.
        setup.resize(std::min(setup.size(), SetupSets.size()));
        EXPECT_EQ(SetupSets, setup);
        // The same action is expected in the row that passes Enabled as Off, which shows that the
        // argument has no effect.
        EXPECT_EQ(0x3u, rig.actionOf(SetModeSub));
        EXPECT_EQ(c.encoded, rig.encoded());
        EXPECT_EQ(GoodPassword, rig.engine->password(Engine::CryptoOfficer));
        EXPECT_EQ(KeyName, rig.engine->localKekName());
        EXPECT_FALSE(rig.loggedIn());
        EXPECT_EQ("(none)", rig.status());
        // Covers the setup's own secrets and the manual ones, since ignored arguments must not
        // surface either.
        for (const char* secret : {GoodPassword, KeyName, Answer, NewCryptoPassword, LocalKeyName}) {
            EncryptionSecretTest::holdsNoText(result, secret);
            EncryptionSecretTest::holdsNoText(*rig.controller, secret);
            EncryptionSecretTest::argumentsHoldNoText(rig.mode, secret);
        }
    }
}

TEST(EncryptionModeOneButton, AnUnknownEncodeChoiceIsRefusedBeforeAnythingIsSent)
{
    ModeRig rig;
    const Core::OperationReturn result = rig.performMode({{SetupType, Auto}, {EncodeData, "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_YES"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor(Status));
    EXPECT_EQ(EncodeData, result.getValueFor(ArgumentName));
    EXPECT_TRUE(rig.allSets().empty());
    // No random bytes drawn means the refusal comes before any secret is generated.
    EXPECT_EQ(0u, rig.sim->randomBytesDrawn());
}

TEST(EncryptionModeOneButton, AFailedFirstSetupReturnsToFactoryModeAndEncodesNothing)
{
    ModeRig rig;
    rig.engine->refuseSubCommand(SetPasswordSub);
    const Core::OperationReturn result = rig.performMode({{SetupType, Auto}, {EncodeData, EncodeTrue}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    // The refused request is recorded too, so the list holds it and then the return to factory
    // mode.
    EXPECT_EQ((std::vector<uint32_t>{SetPasswordSub, FactorySub}), rig.allSets());
    EXPECT_TRUE(rig.encoded().empty());
    EXPECT_FALSE(rig.loggedIn());
}

TEST(EncryptionModeOneButton, AFailedSetupOfAControllerSetUpBeforeKeepsItsKeys)
{
    ModeRig rig;
    rig.configured();
    // Refusing the third step lets the password change and its verification through first. The
    // exact list then proves that no FactorySub follows, unlike after a failed first setup.
    rig.engine->refuseSubCommand(RecoverySub);
    const Core::OperationReturn result = rig.performMode({{SetupType, Auto}, {EncodeData, EncodeTrue}});
    EXPECT_FALSE(result);
    EXPECT_EQ((std::vector<uint32_t>{SetPasswordSub, VerifyPassword, RecoverySub}), rig.allSets());
    EXPECT_FALSE(rig.loggedIn());
}

} // namespace
