// Returning a controller's encryption to its factory state: the filter's
// steps over encrypted and transforming logical drives, offline support
// and one-button mode, the request sent without a login, every login of
// the process ended after a success, a refused request with and without a
// key name, and the key-name capability while an encrypted drive exists.
#include "operations/encryption/controller/WriteSetEncryptionReturnToFactory.h"

#include "core/filters/Filter.h"
#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/OfflineSupportGuard.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;

constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* Encrypted = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION";
constexpr const char* EncryptedOn = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";
constexpr const char* OneButton = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
constexpr const char* OneButtonOn = "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE";
constexpr uint32_t Factory = 0x12;
const std::string Name70 = "a master key name that runs on past the sixty-four bytes of its field";

struct FactoryRig : OperationRig {
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    Operations::WriteSetEncryptionReturnToFactory operation;
};

TEST(EncryptionReturnToFactoryFilter, EncryptedDrivesNeedOfflineSupportAndNoOneButtonMode)
{
    using Prepare = std::function<void(FactoryRig&)>;
    const Prepare encrypted = [](FactoryRig& r) { r.logicalDrive(0, {{Encrypted, EncryptedOn}}); };
    struct Case {
        const char* what;
        Prepare prepare;
        bool offline;
        const char* reason;
        const char* advice;
    };
    const Case cases[] = {
        {"no encrypted drive", [](FactoryRig& r) { r.logicalDrive(0, {}); }, false, "available", ""},
        {"one-button mode without encrypted drives", [](FactoryRig& r) { r.says({{OneButton, OneButtonOn}}); }, false,
         "available", ""},
        {"no crypto-officer password",
         [](FactoryRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                      "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}});
         },
         false, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", ""},
        {"an encrypted drive without offline support", encrypted, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE", ""},
        {"the same in one-button mode",
         [&](FactoryRig& r) {
             encrypted(r);
             r.says({{OneButton, OneButtonOn}});
         },
         false, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE", ""},
        {"an encrypted drive with offline support", encrypted, true, "available", ""},
        {"an encrypted drive, offline support, one-button mode",
         [&](FactoryRig& r) {
             encrypted(r);
             r.says({{OneButton, OneButtonOn}});
         },
         true, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", "Clear the configuration"},
        {"an encode waiting",
         [](FactoryRig& r) {
             r.logicalDrive(0, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE"}});
         },
         false, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", ""},
        {"not supported", [](FactoryRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfflineSupport offline(c.offline);
        FactoryRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, reasonOf(result));
        EXPECT_EQ(c.advice, result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
}

TEST(EncryptionReturnToFactory, SentWithoutALoginAndEndsEveryLogin)
{
    FactoryRig rig;
    // A second controller on the same engine with a login of its own.
    const auto other = SchemaTest::attach(rig.root, SchemaTest::controller("2", rig.rig.handle));
    other->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-B"));
    std::string password = EncryptionTest::CryptoPassword;
    ASSERT_TRUE(Encryption(*other).Login(E::CRYPTO_OFFICER, password));
    ASSERT_TRUE(rig.loginAs(E::USER));
    rig.engine->clearSets();

    const Core::OperationReturn result = rig.perform({});
    ASSERT_TRUE(result) << result.getValueFor(Status);
    const auto sent = rig.engine->sets(Factory);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1u, Sim::le32At(sent[0].data, 0));
    for (size_t at = 4; at < sent[0].data.size(); ++at)
        ASSERT_EQ(0u, sent[0].data[at]) << at; // no key name, no password, role 0
    EXPECT_FALSE(Encryption(*rig.controller).IsLoggedIn());
    EXPECT_FALSE(Encryption(*other).IsLoggedIn());
    EXPECT_EQ("(none)", rig.status());
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", other->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"));
    EXPECT_TRUE(rig.engine->password(Sim::BmicEncryption::CryptoOfficer).empty());
}

TEST(EncryptionReturnToFactory, ARefusedRequestNamesABadKeyOnlyWhenOneWasGiven)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* reason;
        std::string keySent;
    };
    const Case cases[] = {
        {"with a key name cut to 64", {{KekName, Name70}}, "ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK", Name70.substr(0, 64)},
        {"without a key name", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FactoryRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        rig.engine->refuseSubCommand(Factory);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        EXPECT_EQ(c.keySent, Sim::textAt(rig.engine->sets(Factory).at(0).data, 4, 64));
        EXPECT_TRUE(Encryption(*rig.controller).IsLoggedIn(E::CRYPTO_OFFICER));
        EncryptionSecretTest::holdsNoText(result, Name70.substr(0, 20));
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name70.substr(0, 20));
    }
}

TEST(EncryptionReturnToFactory, ARefusalOfTheFilterSendsNothing)
{
    FactoryRig rig;
    rig.logicalDrive(0, {{Encrypted, EncryptedOn}});
    const Core::OperationReturn result = rig.perform({{KekName, Name70}});
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, rig.setCount());
}

TEST(EncryptionReturnToFactoryCapability, TheKeyNameOnceWhileAnEncryptedDriveExists)
{
    using EncryptionCapabilityTest::shapeOf;
    FactoryRig rig;
    rig.logicalDrive(0, {});
    EXPECT_TRUE(shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())).empty());
    rig.logicalDrive(1, {{Encrypted, EncryptedOn}});
    rig.logicalDrive(2, {{Encrypted, EncryptedOn}});
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_KEK_NAME open max=64 min=8", "  = "}),
              shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
