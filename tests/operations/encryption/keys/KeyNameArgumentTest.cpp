// The master key name given to the key-name mode setting and to switching
// encryption on leaves the operation's arguments at once, whether the name
// is sent or the visit refuses before it, and no return carries it.
#include "operations/encryption/keys/WriteSetEncryptionModeEnable.h"
#include "operations/encryption/keys/WriteSetEncryptionModeKeyName.h"

#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;

constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr uint32_t LocalKeys = 0x4;
const std::string Name = "Master-Key-Secret-0001";

template <class Operation>
void expectTheNameTakenOut(const Attributes& others)
{
    for (bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "sent" : "refused before the set");
        OperationRig rig;
        rig.engine->setEncryptionStatus(LocalKeys);
        if (loggedIn) {
            ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        }
        Operation operation;
        Attributes given = others;
        given.push_back({KekName, Name});
        setArguments(operation, given);
        const Core::OperationReturn result = operation.visit(*rig.controller);
        EXPECT_EQ(loggedIn, static_cast<bool>(result)) << result.getValueFor(FailureReason);
        EXPECT_EQ(loggedIn ? Name : std::string(), rig.engine->localKekName());
        EncryptionSecretTest::argumentsHoldNoText(operation, Name);
        EXPECT_FALSE(operation.hasArgument(KekName));
        EncryptionSecretTest::holdsNoText(result, Name);
    }
}

TEST(EncryptionKeyNameArgument, TheKeyNameModeSettingTakesItOut)
{
    expectTheNameTakenOut<Operations::WriteSetEncryptionModeKeyName>({});
}

TEST(EncryptionKeyNameArgument, SwitchingEncryptionOnTakesItOut)
{
    expectTheNameTakenOut<Operations::WriteSetEncryptionModeEnable>(
        {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
}

} // namespace
