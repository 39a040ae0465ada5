// Rescanning the keys: offered with encryption on and the standalone mode
// reported off, the shared filters' refusals kept whole; the visit sends
// one all-zero request whether anybody is logged in or not, leaves the idle
// time of a login running, and sends nothing where its filter refuses.
#include "operations/encryption/keys/WriteSetEncryptionRescanKeys.h"

#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/FilterRefusalTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Rescan = Operations::WriteSetEncryptionRescanKeys;

constexpr uint32_t RescanSet = 0x18;
constexpr const char* LocalKeyManager = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

// Encryption on with remote keys; nobody logged in.
struct RescanRig : OperationRig {
    RescanRig() { says({{Enabled, EnabledTrue}, {Standalone, StandaloneFalse}}); }
    // Through the controller, as a framework client performs it.
    Core::OperationReturn perform()
    {
        return controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Rescan()));
    }
};

TEST(EncryptionRescanKeysFilter, Steps)
{
    expectFilterAnswers<RescanRig, Rescan>({
        {"remote keys, encryption on, nobody logged in", [](RescanRig&) {}, Offered},
        {"encryption not supported, whatever else", [](RescanRig& r) {
             r.says({{Supported, SupportedFalse}, {OneButtonMode, OneButtonModeTrue}});
         },
         NotSupportedRefusal},
        {"the self-test failed", [](RescanRig& r) { r.says({{SelfTest, SelfTestFailed}}); }, SelfTestRefusal},
        {"one-button mode", [](RescanRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); }, OneButtonRefusal},
        {"encryption off", [](RescanRig& r) { r.says({{Enabled, EnabledFalse}}); }, bare(NotApplicable)},
        {"encryption not reported, with local keys", [](RescanRig& r) {
             r.drops(Enabled);
             r.says({{Standalone, StandaloneTrue}});
         },
         bare(NotApplicable)},
        {"local keys", [](RescanRig& r) { r.says({{Standalone, StandaloneTrue}}); }, bare(LocalKeyManager)},
        {"key mode not reported", [](RescanRig& r) { r.drops(Standalone); }, bare(LocalKeyManager)},
    });
}

TEST(EncryptionRescanKeys, OneAllZeroRequestWithOrWithoutALogin)
{
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        RescanRig rig;
        if (loggedIn) {
            ASSERT_TRUE(rig.loginAs(E::USER));
        }
        rig.engine->clearSets();
        const Core::OperationReturn result = rig.perform();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        EXPECT_FALSE(result.hasAttribute(FailureReason));
        const auto sent = rig.engine->sets();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(RescanSet, sent[0].subCommand);
        EXPECT_EQ(std::vector<uint8_t>(512, 0), sent[0].data);
        EXPECT_EQ(loggedIn ? "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER" : "(none)", rig.status());
    }
}

// The rescan carries no login: it does not keep a login alive. One sent
// 1199 s after the login leaves it to time out a second later.
TEST(EncryptionRescanKeys, ALoginsIdleTimeRunsOnThrough)
{
    RescanRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.idle(1199);
    EXPECT_TRUE(static_cast<bool>(rig.perform()));
    Encryption encryption(*rig.controller);
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
    rig.idle(1);
    EXPECT_FALSE(encryption.CheckTimeoutNotExpired());
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT", rig.status());
}

TEST(EncryptionRescanKeys, ARefusedRequestKeepsItsStatus)
{
    RescanRig rig;
    rig.engine->refuseSubCommand(RescanSet);
    const Core::OperationReturn result = rig.perform();
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_FALSE(result.hasAttribute(FailureReason));
}

TEST(EncryptionRescanKeys, NothingIsSentWhereTheFilterRefuses)
{
    RescanRig rig;
    rig.says({{Standalone, StandaloneTrue}});
    const Core::OperationReturn result = rig.perform();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
    EXPECT_EQ(LocalKeyManager, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, rig.setCount());
}

TEST(EncryptionRescanKeysCapability, NoArgument)
{
    RescanRig rig;
    EXPECT_TRUE(EncryptionCapabilityTest::shapeOf(Rescan().getCapabilityPtr(rig.controller->getDevicePtr())).empty());
}

} // namespace
