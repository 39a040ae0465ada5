// The creation of a plaintext volume on a controller with encryption on
// and mixed volumes allowed: the login it makes (and ends) with the
// password argument, the time-out, the controller's rekey right asked
// before anything is written, and the password kept out of the argument
// list and of the result.
#include "tests/support/rigs/CreationRig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ConfigTest::Attributes;
using ConfigTest::CreationRig;

constexpr uint8_t Encryption1E = 0x1E;
constexpr uint32_t VerifyPassword = 0x14;
constexpr uint32_t Rekey = 0x10;
constexpr uint32_t RoleAttributes = 2;
const std::string Secret = "Pa55word!";

// The role table: crypto officer (entry 0), user (entry 1), nobody
// logged in (entry 2), each with the capability bits given.
std::vector<uint8_t> roleTable(uint32_t crypto, uint32_t user, uint32_t nobody)
{
    std::vector<uint8_t> table(512, 0);
    table[0] = 3;
    const uint32_t caps[] = {crypto, user, nobody};
    for (int i = 0; i < 3; ++i) {
        table[4 + 20 * i] = static_cast<uint8_t>(i);
        for (int b = 0; b < 4; ++b)
            table[20 + 20 * i + b] = static_cast<uint8_t>(caps[i] >> (8 * b));
    }
    return table;
}

struct EncryptedRig : CreationRig {
    EncryptedRig(uint32_t crypto = 0x40, uint32_t user = 0, uint32_t nobody = 0)
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
              {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"}});
        bmic->setBlock(Encryption1E, RoleAttributes, 0, roleTable(crypto, user, nobody));
        array = dataArray({0, 1, 2});
    }
    std::vector<Sim::BmicController::Request> encryptionSets(uint32_t subCommand) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : sent(Encryption1E))
            if (!request.dataOut.empty() && request.parameter == subCommand)
                found.push_back(request);
        return found;
    }
    Common::shared_ptr<Schema::Array> array;
};

const Attributes Plaintext = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                              {"ATTR_NAME_STRIPE_SIZE", "128"},
                              {"ATTR_NAME_USEABLE_BLOCKS", "1000000"},
                              {"ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME",
                               "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE"}};

Attributes withPassword(const char* role = nullptr)
{
    Attributes arguments = Plaintext;
    arguments.push_back({"ATTR_NAME_ENCRYPTION_PASSWORD", Secret});
    if (role != nullptr)
        arguments.push_back({"ATTR_NAME_ENCRYPTION_MYROLE", role});
    return arguments;
}

bool mentions(const Core::OperationReturn& result, const std::string& text)
{
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        if (it->first.find(text) != std::string::npos || result.getValueFor(it->first).find(text) != std::string::npos)
            return true;
    return false;
}

TEST(CreateEncryptedLogicalDrive, LogsInReturnsTheVolumeToPlaintextAndLogsOut)
{
    EncryptedRig rig;
    const auto result = rig.create(rig.array, withPassword());
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");

    const auto logins = rig.encryptionSets(VerifyPassword);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(std::string(logins[0].dataOut.begin(), logins[0].dataOut.begin() + Secret.size()), Secret);
    EXPECT_EQ(logins[0].dataOut[16], 0); // crypto officer
    const auto rekeys = rig.encryptionSets(Rekey);
    ASSERT_EQ(rekeys.size(), 1u);
    EXPECT_EQ(std::string(rekeys[0].dataOut.begin(), rekeys[0].dataOut.begin() + Secret.size()), Secret);
    EXPECT_EQ(rekeys[0].dataOut[20], 16); // back to plaintext
    EXPECT_EQ(rekeys[0].dataOut[24], 0);  // logical drive 0
    EXPECT_EQ(rekeys[0].dataOut[28], 0);  // a logical drive

    // The visit's own login is ended; the password is in no argument and
    // no attribute of the result.
    Encryption encryption(rig.controller->getDevicePtr());
    EXPECT_FALSE(encryption.IsLoggedIn());
    EXPECT_FALSE(rig.controller->hasAttribute("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"));
    for (const auto& name : rig.argumentsAfter)
        EXPECT_NE(name, "ATTR_NAME_ENCRYPTION_PASSWORD");
    EXPECT_FALSE(mentions(result, Secret));
}

TEST(CreateEncryptedLogicalDrive, ARefusedPasswordFailsBeforeAnyWrite)
{
    EncryptedRig rig;
    rig.bmic->injectFaultFor(Encryption1E, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                             Sim::BmicController::Any, VerifyPassword);
    const auto result = rig.create(rig.array, withPassword("ATTR_VALUE_ENCRYPTION_MYROLE_USER"));
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD");
    ASSERT_EQ(rig.encryptionSets(VerifyPassword).size(), 1u);
    EXPECT_EQ(rig.encryptionSets(VerifyPassword)[0].dataOut[16], 1); // user
    EXPECT_TRUE(rig.sent(0x51).empty());
    EXPECT_FALSE(mentions(result, Secret));
}

// The rekey right is asked of the controller before the first Set, with
// or without a login (the capability alone is not enough).
TEST(CreateEncryptedLogicalDrive, WithoutTheRekeyRightNothingIsWritten)
{
    struct Case {
        const char* what;
        uint32_t crypto;
        uint32_t nobody;
        bool password;
        bool created;
    };
    for (const Case& c : {Case{"crypto officer without rekey", 0x10, 0x40, true, false},
                          Case{"crypto officer with rekey", 0x40, 0, true, true},
                          Case{"nobody logged in without rekey", 0x40, 0, false, false},
                          Case{"nobody logged in with rekey", 0, 0x40, false, true}}) {
        SCOPED_TRACE(c.what);
        EncryptedRig rig(c.crypto, 0, c.nobody);
        const auto result = rig.create(rig.array, c.password ? withPassword() : Plaintext);
        EXPECT_EQ(static_cast<bool>(result), c.created);
        EXPECT_EQ(rig.sent(0x51).size(), c.created ? 1u : 0u);
        if (!c.created) {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                      "ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVILEGE");
        }
    }
}

TEST(CreateEncryptedLogicalDrive, AnExpiredLoginFailsWithTheTimeOut)
{
    EncryptedRig rig;
    Encryption encryption(rig.controller->getDevicePtr());
    std::string password = Secret;
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, password));
    EXPECT_TRUE(password.empty());
    Platform::current().sleepMicroseconds(1200ull * 1000000);
    const auto result = rig.create(rig.array, Plaintext);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
    EXPECT_TRUE(rig.sent(0x51).empty());
    EXPECT_EQ(rig.controller->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"),
              "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT");
}

// A login that was open before the visit stays open after it, and no
// second login is made.
TEST(CreateEncryptedLogicalDrive, ASessionOpenedBeforeStaysOpen)
{
    EncryptedRig rig;
    Encryption encryption(rig.controller->getDevicePtr());
    std::string password = Secret;
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, password));
    rig.bmic->clearRequests();
    ASSERT_TRUE(rig.create(rig.array, withPassword()));
    EXPECT_TRUE(rig.encryptionSets(VerifyPassword).empty());
    EXPECT_TRUE(encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER));
}

} // namespace
