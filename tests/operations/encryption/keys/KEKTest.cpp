// Naming the master key: the filter's steps (the shared filters, then the
// scan of the arrays' logical drives that stops at an encrypted drive of a
// controller whose encryption is off), the bounds by key mode, and the
// one set the visit sends: the local name in its 32-byte field, the
// remote one in 64 and awaited, nothing for a name longer than its field,
// after a refused set or without a live login. The name stays out of the return and the arguments.
#include "operations/encryption/keys/WriteSetEncryptionKEK.h"

#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/FilterRefusalTable.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using KEK = Operations::WriteSetEncryptionKEK;

constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr uint32_t RemoteSet = 0x0A;
constexpr uint32_t LocalSet = 0x13;
constexpr uint32_t EncryptionOn = 0x1, LocalKeys = 0x4;
constexpr const char* EncryptionOff = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF";
constexpr const char* WithoutKey = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY";
const std::string Name40 = "master-key-name-of-forty-characters-0040";
const std::string Name70 = Name40 + "-and-thirty-more-bytes-to-seventy";

// Encryption on in local key mode, the crypto officer logged in.
struct KEKRig : OperationRig {
    KEKRig()
    {
        says({{Enabled, EnabledTrue}});
        engine->setEncryptionStatus(EncryptionOn | LocalKeys);
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        engine->clearSets();
    }
    void remoteKeys() { engine->setEncryptionStatus(EncryptionOn); }
    // Through the controller, as callers perform it: its guard first.
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return controller->perform(performed);
    }
    void driveWith(unsigned short number, const char* status) { logicalDrive(number, {{Status, status}}); }
    Common::shared_ptr<KEK> performed{new KEK()};
    KEK& operation = *performed;
};

TEST(EncryptionKEKFilter, SharedFiltersThenTheLogicalDriveScan)
{
    expectFilterAnswers<KEKRig, KEK>({
        {"ready, no arrays", [](KEKRig&) {}, Offered},
        {"one-button mode, whoever is logged in",
         [](KEKRig& r) {
             r.says({{OneButtonMode, OneButtonModeTrue}});
             Encryption(*r.controller).Logout();
         },
         OneButtonRefusal},
        {"nobody logged in", [](KEKRig& r) { Encryption(*r.controller).Logout(); }, NeedsLoginRefusal},
        {"the login expired", [](KEKRig& r) { r.idle(1200); }, LoginTimeoutRefusal},
        {"the user's role may not set the master key",
         [](KEKRig& r) {
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeRefusal},
        {"locked for want of the boot password", [](KEKRig& r) { r.says({{Locked, LockedTrue}}); }, LockoutRefusal},
        {"encryption off with an encrypted volume",
         [](KEKRig& r) {
             r.says({{Enabled, EnabledFalse}});
             r.driveWith(0, "ATTR_VALUE_STATUS_OK");
             r.driveWith(1, EncryptionOff);
         },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES")},
        {"encryption on with a volume missing its key",
         [](KEKRig& r) { r.driveWith(0, WithoutKey); },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK")},
        {"encryption off with a volume missing its key", [](KEKRig& r) {
             r.says({{Enabled, EnabledFalse}});
             r.driveWith(0, WithoutKey);
         },
         Offered},
        {"encryption on: the scan stops at an encrypted volume, the keyless one after it unseen",
         [](KEKRig& r) {
             r.driveWith(0, EncryptionOff);
             r.driveWith(1, WithoutKey);
         },
         Offered},
        {"encryption on: a keyless volume before the stop is seen",
         [](KEKRig& r) {
             r.driveWith(0, WithoutKey);
             r.driveWith(1, EncryptionOff);
         },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK")},
    });
}

TEST(EncryptionKEK, TheNameGoesInItsFieldForTheKeyMode)
{
    struct Case {
        const char* what;
        bool remote;
        std::string name;
        uint32_t subCommand;
        std::string sentAs;
        size_t width;
    };
    const Case cases[] = {
        {"a local name of its field's 32 bytes sent whole", false, Name40.substr(0, 32), LocalSet,
         Name40.substr(0, 32), 32},
        {"an empty local name sent as zeros", false, "", LocalSet, "", 32},
        {"a short local name sent unchanged", false, "abc", LocalSet, "abc", 32},
        {"a remote name of its field's 64 bytes sent whole", true, Name70.substr(0, 64), RemoteSet,
         Name70.substr(0, 64), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KEKRig rig;
        if (c.remote) {
            rig.remoteKeys();
            rig.engine->scriptKeyStatus({{0, 0, 0}, {3, 0, 3}});
        }
        const Core::OperationReturn result = rig.perform({{KekName, c.name}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        const auto sent = rig.engine->sets();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.subCommand, sent[0].subCommand);
        EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(sent[0].data, 0, 16));
        EXPECT_EQ(0u, Sim::le32At(sent[0].data, 16));
        EXPECT_EQ(c.sentAs, std::string(sent[0].data.begin() + 20, sent[0].data.begin() + 20 + c.sentAs.size()));
        for (size_t at = 20 + c.sentAs.size(); at < sent[0].data.size(); ++at)
            ASSERT_EQ(0u, sent[0].data[at]) << at;
        EXPECT_EQ(c.remote ? 2u : 0u, rig.engine->keyStatusReads());
        // Still logged in afterwards.
        EXPECT_TRUE(Encryption(*rig.controller).IsLoggedIn(E::CRYPTO_OFFICER));
        EncryptionSecretTest::holdsNoText(result, Name40.substr(0, 12));
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name40.substr(0, 12));
    }
}

TEST(EncryptionKEK, NothingIsSentWithoutTheNameOrALiveLogin)
{
    struct Case {
        const char* what;
        std::function<void(KEKRig&)> prepare;
        Attributes arguments;
        const char* status;
        const char* attribute; // naming the argument or the reason
        const char* value;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const Case cases[] = {
        {"the name missing", [](KEKRig&) {}, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", ArgumentName, KekName},
        {"the login expired after the filter offered it",
         [](KEKRig& r) {
             ASSERT_TRUE(r.operation.pFilter()->applyImpl(r.controller->getDevicePtr()));
             r.idle(1200);
         },
         {{KekName, Name40}}, Failure, FailureReason, TimeoutFailure},
        {"nobody logged in", [](KEKRig& r) { Encryption(*r.controller).Logout(); }, {{KekName, Name40}}, Failure,
         FailureReason, TimeoutFailure},
        {"the user's role may not set it",
         [](KEKRig& r) {
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         {{KekName, Name40}}, Failure, FailureReason, PrivilegeReason},
        {"a keyless volume with encryption on", [](KEKRig& r) { r.driveWith(0, WithoutKey); }, {{KekName, Name40}},
         Failure, "ATTR_NAME_UNAVAILABLE_REASON", "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK"},
        // Cut to its field the name would name another key.
        {"a local name longer than its 32-byte field", [](KEKRig&) {}, {{KekName, Name40}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ArgumentName, KekName},
        {"a remote name longer than its 64-byte field", [](KEKRig& r) { r.remoteKeys(); }, {{KekName, Name70}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ArgumentName, KekName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KEKRig rig;
        c.prepare(rig);
        rig.engine->clearSets();
        rig.rig.controller->clearRequests();
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.value, result.getValueFor(c.attribute));
        EXPECT_EQ(0u, rig.setCount());
        // Without the name the visit does not even ask the controller its
        // key mode (the guard's filter reads what it needs before it).
        if (c.arguments.empty()) {
            rig.rig.controller->clearRequests();
            EXPECT_EQ(c.status, rig.operation.visit(*rig.controller).getValueFor(Status));
            EXPECT_TRUE(rig.rig.controller->requests().empty());
        }
        EncryptionSecretTest::holdsNoText(result, Name40.substr(0, 12));
    }
}

TEST(EncryptionKEK, ARefusedRemoteSetIsNotAwaited)
{
    KEKRig rig;
    rig.remoteKeys();
    rig.engine->scriptKeyStatus({{0, 0, 0}});
    rig.engine->refuseSubCommand(RemoteSet);
    const Core::OperationReturn result = rig.perform({{KekName, Name40}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_FALSE(result.hasAttribute(FailureReason));
    EXPECT_EQ(0u, rig.engine->keyStatusReads());
}

TEST(EncryptionKEK, ASuccessRefreshesTheLogin)
{
    KEKRig rig;
    rig.idle(700);
    ASSERT_TRUE(rig.perform({{KekName, Name40.substr(0, 32)}}));
    rig.idle(700);
    // 1400 s after the login, 700 after the set.
    EXPECT_EQ("available", reasonOf(rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr())));
}

TEST(EncryptionKEKCapability, BoundsByKeyMode)
{
    for (bool remote : {false, true}) {
        SCOPED_TRACE(remote);
        KEKRig rig;
        if (remote)
            rig.remoteKeys();
        EXPECT_EQ((std::vector<std::string>{remote ? "ATTR_NAME_KEK_NAME open max=64 min=1"
                                                   : "ATTR_NAME_KEK_NAME open max=64 min=10",
                                            "  = "}),
                  EncryptionCapabilityTest::shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
