// The controller's encryption login table and role rights, over a
// simulated controller: logging in as one role logs the other out, a
// refused password leaves no login, the 20-minute time-out, and the role
// table's answers.
#include "schema/Encryption.h"

#include "tests/schema/SchemaTree.h"
#include "tests/transport/BmicControllerRig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t EncryptionOpcode = 0x1E;

std::vector<uint8_t> roleTable(uint8_t cryptoValue, uint32_t crypto, uint32_t user, uint32_t nobody)
{
    std::vector<uint8_t> table(512, 0);
    table[0] = 3;
    const uint32_t caps[] = {crypto, user, nobody};
    const uint8_t values[] = {cryptoValue, 1, 2};
    for (int i = 0; i < 3; ++i) {
        table[4 + 20 * i] = values[i];
        for (int b = 0; b < 4; ++b)
            table[20 + 20 * i + b] = static_cast<uint8_t>(caps[i] >> (8 * b));
    }
    return table;
}

struct EncryptionRig {
    EncryptionRig()
        : rig(sim.kernel()), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(root, SchemaTest::controller("1", rig.handle)))
    {
        controller->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-A"));
        Encryption::ClearLoginTable();
    }
    ~EncryptionRig() { Encryption::ClearLoginTable(); }
    void roles(uint8_t cryptoValue, uint32_t crypto, uint32_t user, uint32_t nobody)
    {
        rig.controller->setBlock(EncryptionOpcode, 2, 0, roleTable(cryptoValue, crypto, user, nobody));
    }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

TEST(EncryptionLogin, OneRoleAtATimeAndARefusalLeavesNone)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    std::string crypto = "Crypto#123";
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, crypto));
    EXPECT_TRUE(crypto.empty());
    EXPECT_EQ(encryption.GetCurrentRole(), Encryption::CRYPTO_OFFICER);
    EXPECT_EQ(rig.controller->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"), "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO");

    std::string user = "User#1234";
    ASSERT_TRUE(Encryption(rig.controller->getDevicePtr()).Login(Encryption::USER, user));
    EXPECT_FALSE(encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER));
    EXPECT_EQ(encryption.GetPassword(Encryption::USER), "User#1234");

    rig.rig.controller->injectFaultFor(EncryptionOpcode, Sim::checkCondition(5, 0x24, 0));
    std::string wrong = "Wrong#9999";
    EXPECT_FALSE(encryption.Login(Encryption::USER, wrong));
    EXPECT_EQ(wrong, "Wrong#9999");
    EXPECT_FALSE(encryption.IsLoggedIn());
    EXPECT_FALSE(rig.controller->hasAttribute("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"));
    EXPECT_TRUE(encryption.LoginHasTimedOut()); // a failed login counts as expired
}

TEST(EncryptionLogin, ExpiresAfterTwentyMinutesWithoutAccess)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    std::string password = "Crypto#123";
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, password));
    Platform::current().sleepMicroseconds(1199ull * 1000000);
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
    encryption.ResetLastAccess();
    Platform::current().sleepMicroseconds(1199ull * 1000000);
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
    Platform::current().sleepMicroseconds(1ull * 1000000);
    EXPECT_FALSE(encryption.CheckTimeoutNotExpired());
    EXPECT_TRUE(encryption.IsLoggedIn());
    EXPECT_EQ(rig.controller->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"),
              "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT");
    EXPECT_TRUE(encryption.Logout());
    EXPECT_FALSE(encryption.IsLoggedIn());
}

TEST(EncryptionLogin, RoleRightsFromTheRoleTable)
{
    struct Case {
        const char* what;
        uint8_t cryptoValue;
        uint32_t crypto, user, nobody;
        Encryption::eRole loggedIn;
        unsigned int capability;
        bool granted;
    };
    const Case cases[] = {
        {"nobody: set password always", 0, 0, 0, 0, Encryption::NO_ROLE, Encryption::CAN_SET_PASSWORD, true},
        {"nobody: two bits follow entry 2", 0, 0, 0, 0, Encryption::NO_ROLE,
         Encryption::CAN_SET_PASSWORD | Encryption::CAN_SET_MODE, false},
        {"nobody: entry 2 grants", 0, 0, 0, 0x40, Encryption::NO_ROLE, Encryption::CAN_SET_REKEY, true},
        {"crypto officer granted", 0, 0x40, 0, 0, Encryption::CRYPTO_OFFICER, Encryption::CAN_SET_REKEY, true},
        {"crypto officer entry misnumbered", 5, 0x40, 0, 0, Encryption::CRYPTO_OFFICER, Encryption::CAN_SET_REKEY,
         false},
        {"user follows entry 1", 0, 0x40, 0, 0x40, Encryption::USER, Encryption::CAN_SET_REKEY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        rig.roles(c.cryptoValue, c.crypto, c.user, c.nobody);
        Encryption encryption(*rig.controller);
        if (c.loggedIn != Encryption::NO_ROLE) {
            std::string password = "Secret#123";
            ASSERT_TRUE(encryption.Login(c.loggedIn, password));
        }
        EXPECT_EQ(encryption.CanDo(c.capability), c.granted);
    }
    // No capability needs no answer from the controller.
    EncryptionRig rig;
    rig.rig.controller->injectFaultFor(EncryptionOpcode, Sim::checkCondition(5, 0x24, 0));
    Encryption encryption(*rig.controller);
    EXPECT_TRUE(encryption.CanDo(Encryption::NO_CAPABILITY));
    EXPECT_FALSE(encryption.CanDo(Encryption::CAN_SET_PASSWORD));
    EXPECT_FALSE(encryption.CanDo(Encryption::CAN_SET_REKEY, Encryption::CRYPTO_OFFICER));
}

// An object bound to no controller sends nothing and answers as one
// nobody has logged in to.
TEST(EncryptionLogin, AnUnboundObjectSendsNothing)
{
    EncryptionRig rig;
    Encryption unbound(SchemaTest::DevicePtr(SchemaTest::logicalDrive(0)));
    std::string password = "Secret#123";
    EXPECT_FALSE(unbound.Login(Encryption::CRYPTO_OFFICER, password));
    EXPECT_FALSE(unbound.CanDo(Encryption::CAN_SET_REKEY));
    Core::OperationReturn result;
    unbound.SetVolumeToPlainText(0, result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(rig.rig.controller->requests().empty());
}

} // namespace
