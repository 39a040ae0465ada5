// Importing a foreign local key: the filter's seven steps (the key mode
// asked before the logical drives; every drive looked at for one waiting
// for a key that is not volatile, a drive that does not say counting as
// volatile), and the visit that sends the name in its 32-byte field (a
// longer one refused) only with a live login, keeping it out of the return
// and the arguments.
#include "operations/encryption/keys/WriteSetEncryptionForeignLocalKeyImport.h"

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
using Import = Operations::WriteSetEncryptionForeignLocalKeyImport;

constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr uint32_t ImportSet = 0x17;
constexpr const char* KeyWait = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT";
constexpr const char* KeyWaitTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE";
constexpr const char* Volatile = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE";
constexpr const char* VolatileTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE";
constexpr const char* VolatileFalse = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE";
constexpr const char* NoneWait = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_VOLUMES_REQUIRE_KEYS";
const std::string Name40 = "foreign-master-key-name-of-forty-bytes-0";

// Local keys with encryption on, the crypto officer logged in, and when
// `waiting` one logical drive waiting for a key that is not volatile.
struct ImportRig : OperationRig {
    explicit ImportRig(bool waiting = true)
    {
        says({{Enabled, EnabledTrue}, {Standalone, StandaloneTrue}});
        if (waiting)
            waitingDrive = logicalDrive(0, {{KeyWait, KeyWaitTrue}, {Volatile, VolatileFalse}});
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        engine->clearSets();
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    Import operation;
    Common::shared_ptr<Core::Device> waitingDrive;
};

// Without a waiting drive, so that each case adds its own.
struct NoDriveRig : ImportRig {
    NoDriveRig() : ImportRig(false) {}
};

TEST(EncryptionForeignLocalKeyImportFilter, Steps)
{
    expectFilterAnswers<ImportRig, Import>({
        {"a drive waits for a key that is not volatile", [](ImportRig&) {}, Offered},
        {"one-button mode", [](ImportRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); }, OneButtonRefusal},
        {"encryption not supported", [](ImportRig& r) { r.says({{Supported, SupportedFalse}}); }, NotSupportedRefusal},
        {"the self-test failed", [](ImportRig& r) { r.says({{SelfTest, SelfTestFailed}}); }, SelfTestRefusal},
        {"encryption off", [](ImportRig& r) { r.says({{Enabled, EnabledFalse}}); },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE")},
        {"remote keys", [](ImportRig& r) { r.says({{Standalone, StandaloneFalse}}); },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_MODE_IS_NOT_LOCAL")},
        {"the key mode not reported", [](ImportRig& r) { r.drops(Standalone); },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_MODE_IS_NOT_LOCAL")},
        {"the user's role may not import", [](ImportRig& r) {
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeRefusal},
        {"nobody logged in: the anonymous role may not import", [](ImportRig& r) { Encryption(*r.controller).Logout(); },
         PrivilegeRefusal},
        {"locked for want of the boot password", [](ImportRig& r) { r.says({{Locked, LockedTrue}}); }, LockoutRefusal},
    });
}

TEST(EncryptionForeignLocalKeyImportFilter, TheWaitingDrives)
{
    const Refusal OnlyVolatile = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ONLY_VOLATILE_KEY_VOLUMES_REQUIRE_KEYS",
                                  "Only logical drives using volatile keys are needing a foreign master key", ""};
    expectFilterAnswers<NoDriveRig, Import>({
        {"no logical drive", [](NoDriveRig&) {}, bare(NoneWait)},
        {"a drive not waiting", [](NoDriveRig& r) { r.logicalDrive(0, {{Volatile, VolatileFalse}}); }, bare(NoneWait)},
        {"a waiting drive with volatile keys", [](NoDriveRig& r) {
             r.logicalDrive(0, {{KeyWait, KeyWaitTrue}, {Volatile, VolatileTrue}});
         },
         OnlyVolatile},
        {"a waiting drive that does not say", [](NoDriveRig& r) { r.logicalDrive(0, {{KeyWait, KeyWaitTrue}}); },
         OnlyVolatile},
        {"a volatile and then a non-volatile waiting drive",
         [](NoDriveRig& r) {
             r.logicalDrive(0, {{KeyWait, KeyWaitTrue}, {Volatile, VolatileTrue}});
             r.logicalDrive(1, {{KeyWait, KeyWaitTrue}, {Volatile, VolatileFalse}});
         },
         Offered},
        {"the key mode asked before the drives", [](NoDriveRig& r) { r.says({{Standalone, StandaloneFalse}}); },
         bare("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_MODE_IS_NOT_LOCAL")},
    });
}

TEST(EncryptionForeignLocalKeyImport, TheNameInItsField)
{
    struct Case {
        const char* what;
        std::string name;
        std::string sentAs;
    };
    const Case cases[] = {
        {"exactly 32 bytes fill the field", Name40.substr(0, 32), Name40.substr(0, 32)},
        {"3 bytes sent unchanged", "abc", "abc"},
        {"an empty name sent as zeros", "", ""},
        {"surrounding blanks kept", "  key  ", "  key  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRig rig;
        const Core::OperationReturn result = rig.perform({{KekName, c.name}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        const auto sent = rig.engine->sets();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(ImportSet, sent[0].subCommand);
        EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(sent[0].data, 0, 16));
        EXPECT_EQ(c.sentAs, std::string(sent[0].data.begin() + 20, sent[0].data.begin() + 20 + c.sentAs.size()));
        for (size_t at = 20 + c.sentAs.size(); at < sent[0].data.size(); ++at)
            ASSERT_EQ(0u, sent[0].data[at]) << at;
        EncryptionSecretTest::holdsNoText(result, Name40.substr(0, 12));
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name40.substr(0, 12));
    }
}

TEST(EncryptionForeignLocalKeyImport, NothingIsSentWithoutTheNameOrALiveLogin)
{
    struct Case {
        const char* what;
        std::function<void(ImportRig&)> prepare;
        Attributes arguments;
        const char* status;
        const char* attribute;
        const char* value;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const Case cases[] = {
        {"the name missing", [](ImportRig&) {}, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", ArgumentName, KekName},
        {"the login expired after the filter offered it",
         [](ImportRig& r) {
             ASSERT_TRUE(r.operation.pFilter()->applyImpl(r.controller->getDevicePtr()));
             r.idle(1200);
         },
         {{KekName, Name40}}, Failure, FailureReason, TimeoutFailure},
        {"nobody logged in", [](ImportRig& r) { Encryption(*r.controller).Logout(); }, {{KekName, Name40}}, Failure,
         FailureReason, TimeoutFailure},
        {"no drive waits any more", [](ImportRig& r) { r.waitingDrive->Clear(KeyWait); }, {{KekName, Name40}},
         Failure, "ATTR_NAME_UNAVAILABLE_REASON", NoneWait},
        // The capability offers 64 bytes; cut to the field's 32 the name
        // would name another key.
        {"a name longer than its 32-byte field", [](ImportRig&) {}, {{KekName, Name40}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ArgumentName, KekName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.value, result.getValueFor(c.attribute));
        EXPECT_EQ(0u, rig.setCount());
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name40.substr(0, 12));
    }
}

TEST(EncryptionForeignLocalKeyImportCapability, ANameOf8To64Bytes)
{
    ImportRig rig;
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_KEK_NAME open max=64 min=8", "  = "}),
              EncryptionCapabilityTest::shapeOf(Import().getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
