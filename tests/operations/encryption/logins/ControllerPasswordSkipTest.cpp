// Skipping the boot-time controller password: the filter's twelve steps
// (retries asked before persistence, both from one cache read), the
// switch's capability from the controller's attributes, and the visit that
// sets or clears bit 1 of the sensed flags and sends them back with the
// sensed retry values, or sends nothing after its read.
#include "operations/encryption/logins/WriteSetEncryptionControllerPasswordSkip.h"

#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/FilterRefusalTable.h"
#include "tests/operations/encryption/LocalKEKCacheRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Skip = Operations::WriteSetEncryptionControllerPasswordSkip;

constexpr const char* SkipArgument = "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD";
constexpr const char* SkipTrue = "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE";
constexpr const char* SkipFalse = "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE";
constexpr const char* NotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
constexpr const char* PasswordEnabled = "ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED";
constexpr const char* CacheEnabled = "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED";
constexpr const char* SkipSupported = "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED";
// Cache, attempts, interval and persistence supported.
constexpr uint32_t AllBits = 0xF;

// Remote keys with encryption on, the controller password set, a cache
// with every bit (attempts 1 to 9, now 3; interval 5 to 60, now 20) and
// flags 0x5, the crypto officer logged in.
struct SkipRig : OperationRig {
    // Starts from a state in which the filter offers the operation, so that a test row needs to
    // spoil only what it is about. The attributes and the cache record are separate sources: says
    // changes the first, record the second.
    SkipRig()
    {
        says({{Enabled, EnabledTrue},
              {Standalone, StandaloneFalse},
              {PasswordEnabled, "ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE"},
              {CacheEnabled, "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED_TRUE"},
              {SkipSupported, "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_TRUE"}});
        record(AllBits, {1, 9, 3, 5, 60, 20}, 0x5);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed login is
        // reported here and the constructor carries on.
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        engine->clearSets();
    }
    // Replaces the controller's whole answer to the cache read, so a caller must pass every word
    // even to change one. The words are minimum, maximum and current attempts, then the same three
    // for the interval. A later call overrides the constructor's record.
    void record(uint32_t bits, std::array<uint16_t, 6> words, uint32_t flags)
    {
        engine->setSense(CacheSense, cacheRecord(bits, words, flags));
    }
    // Each set is reduced to flags, attempts and interval, in that order: {0x7, 3, 20} is flags
    // 0x7 with 3 attempts and an interval of 20.
    std::vector<std::array<uint32_t, 3>> sets() const { return cacheSets(*engine); }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    // Kept in the rig, not made anew for each visit, so that a test can ask the filter and then
    // visit with the very same operation.
    Skip operation;
};

TEST(EncryptionControllerPasswordSkipFilter, Steps)
{
    // Rows with two faults prove the order: encryption unsupported wins over one-button mode, and
    // in the first 10a row bits 0x7 with 0 attempts lack both retries and persistence, yet the
    // retries are named. With 3 attempts the same bits reach the persistence refusal. Bits 0xD
    // refuse although the word says 3, because a count whose bit is clear is not believed. A key
    // mode that is not reported is refused like local keys.
    expectFilterAnswers<SkipRig, Skip>({
        {"ready", [](SkipRig&) {}, Offered},
        {"1 encryption not supported, in one-button mode too",
         [](SkipRig& r) { r.says({{Supported, SupportedFalse}, {OneButtonMode, OneButtonModeTrue}}); },
         NotSupportedRefusal},
        {"2 one-button mode", [](SkipRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); }, OneButtonRefusal},
        {"3 nobody logged in", [](SkipRig& r) { Encryption(*r.controller).Logout(); }, NeedsLoginRefusal},
        {"3 the login expired", [](SkipRig& r) { r.idle(1200); }, LoginTimeoutRefusal},
        {"4 encryption off", [](SkipRig& r) { r.says({{Enabled, EnabledFalse}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", "Encryption has not been enabled on this controller", ""}},
        {"5 local keys", [](SkipRig& r) { r.says({{Standalone, StandaloneTrue}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE",
          "This operation is only valid in remote key manager mode", ""}},
        {"5 the key mode not reported", [](SkipRig& r) { r.drops(Standalone); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE",
          "This operation is only valid in remote key manager mode", ""}},
        {"6 no controller password", [](SkipRig& r) { r.drops(PasswordEnabled); },
         {NotSupported, "The boot time array controller password is not set", ""}},
        {"7 no local key cache", [](SkipRig& r) { r.record(0xE, {1, 9, 3, 5, 60, 20}, 0x5); },
         {NotSupported,
          "This controller reports it does not support a local key cache - ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES. A "
          "local key cache is required for this operation",
          ""}},
        {"8 the cache disabled",
         [](SkipRig& r) { r.says({{CacheEnabled, "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED_FALSE"}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_DISABLED",
          "The local key cache must be enabled for this operation", ""}},
        {"9 skipping not supported",
         [](SkipRig& r) { r.says({{SkipSupported, "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_FALSE"}}); },
         {NotSupported,
          "The controller reports it does not support this operation - pIDControllerBuffer->pbFeaturesSupported[8] & "
          "BIT6",
          ""}},
        {"10a no retries, nor persistence: retries asked first",
         [](SkipRig& r) { r.record(0x7, {1, 9, 0, 5, 60, 20}, 0x5); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO",
          "The local key cache retries must be set to a value greater than 0", ""}},
        {"10a retries not reported", [](SkipRig& r) { r.record(0xD, {1, 9, 3, 5, 60, 20}, 0x5); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO",
          "The local key cache retries must be set to a value greater than 0", ""}},
        {"10b retries without persistence", [](SkipRig& r) { r.record(0x7, {1, 9, 3, 5, 60, 20}, 0x5); },
         {NotSupported, "The local key cache does not support persistence", ""}},
        {"11 the user's role may not change the cache",
         [](SkipRig& r) {
             // The rig has already logged the crypto officer in, so that login is ended before the
             // user's. A failed assertion here leaves only this lambda, not the test.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeRefusal},
        {"12 locked for want of the boot password", [](SkipRig& r) { r.says({{Locked, LockedTrue}}); },
         LockoutRefusal},
    });
}

// A read that fails between two steps must end in a refusal. Without a known number of attempts
// the filter may not offer the operation, so failure is treated like a count of zero.
TEST(EncryptionControllerPasswordSkipFilter, AFailedCacheReadCountsAsNoRetries)
{
    SkipRig rig;
    // The support test's read passes, the retries test's read fails.
    rig.rig.controller->injectFaultAfter(1, 0x1E, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any,
                                         CacheSense);
    // The first read has the cache bit set, so the filter gets past step 7. The one fault then
    // hits the next cache read, and the answer is the retries reason, not the missing cache one.
    const Core::FilterReturn result = Skip().pFilter()->applyImpl(rig.controller->getDevicePtr());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO", reasonOf(result));
}

// Because flags and retry values travel in one set, the visit must send back what it has just
// read. Anything left out would overwrite a setting the caller never asked to change.
TEST(EncryptionControllerPasswordSkip, TheFlagsGoBackWithBit1SetOrCleared)
{
    struct Case {
        const char* what;
        std::array<uint16_t, 6> words;
        uint32_t bits;
        uint32_t flags;
        const char* value;
        std::array<uint32_t, 3> sent;
    };
    // Setting bit 1 turns 0x5 into 0x7 and leaves 0xF7 as it is; clearing it turns 0xF7 into 0xF5.
    // In the last row 0x1 becomes 0x3, and since bits 0xB do not report an interval, 0 is sent
    // although the record's word says 20. Skipping twice still sends a set: the visit does not
    // leave out a change that alters nothing.
    const Case cases[] = {
        {"skip: bit 1 set, the others kept", {1, 9, 3, 5, 60, 20}, AllBits, 0x5, SkipTrue, {0x7, 3, 20}},
        {"skip again: the same flags sent", {1, 9, 3, 5, 60, 20}, AllBits, 0xF7, SkipTrue, {0xF7, 3, 20}},
        {"ask again: bit 1 cleared", {1, 9, 3, 5, 60, 20}, AllBits, 0xF7, SkipFalse, {0xF5, 3, 20}},
        {"no interval reported: 0 sent", {1, 9, 3, 5, 60, 20}, 0xB, 0x1, SkipTrue, {0x3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkipRig rig;
        rig.record(c.bits, c.words, c.flags);
        const Core::OperationReturn result = rig.perform({{SkipArgument, c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        // The whole list is compared, so a second set would fail the test as surely as a wrong
        // value.
        EXPECT_EQ((std::vector<std::array<uint32_t, 3>>{c.sent}), rig.sets());
        const auto sent = rig.engine->sets(CacheSet);
        ASSERT_EQ(1u, sent.size());
        // The set starts with the password of the logged-in crypto officer, taken from the login
        // since the only argument is the switch.
        EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(sent[0].data, 0, 16));
        // The login is still live afterwards; changing the flags does not end it.
        EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", rig.status());
    }
}

TEST(EncryptionControllerPasswordSkip, NoSetWithoutTheSwitchACacheOrALiveLogin)
{
    struct Case {
        const char* what;
        std::function<void(SkipRig&)> prepare;
        Attributes arguments;
        const char* status;
        // Names the attribute that tells this refusal from the others. The rows refused as not
        // supported have nothing beyond the status, so they name the status again.
        const char* attribute;
        const char* value;
        // An exact count catches attributes that should not be there. With 1 the return holds the
        // status alone, so a refused read may not leak its own status into it; with 2 there is one
        // detail beside the status.
        size_t attributes; // in the return
    };
    const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const char* NoCache = "ATTR_VALUE_STATUS_NOT_SUPPORTED";
    const Case cases[] = {
        {"the switch missing: invalid, not missing", [](SkipRig&) {}, {}, Invalid, ArgumentName, SkipArgument, 2},
        {"another text", [](SkipRig&) {}, {{SkipArgument, "ATTR_VALUE_TRUE"}}, Invalid, ArgumentName, SkipArgument, 2},
        {"no cache", [](SkipRig& r) { r.record(0xE, {1, 9, 3, 5, 60, 20}, 0x5); }, {{SkipArgument, SkipTrue}}, NoCache,
         Status, NoCache, 1},
        {"no persistence", [](SkipRig& r) { r.record(0x7, {1, 9, 3, 5, 60, 20}, 0x5); }, {{SkipArgument, SkipTrue}},
         NoCache, Status, NoCache, 1},
        {"the read refused: its status attributes dropped",
         [](SkipRig& r) {
             r.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any,
                                              CacheSense);
         },
         {{SkipArgument, SkipTrue}}, NoCache, Status, NoCache, 1},
        {"the login expired after the filter offered it",
         [](SkipRig& r) {
             // The filter has to accept first, on the same operation object, and only then does
             // the login expire. The visit must therefore test the login again and may not lean on
             // the earlier answer.
             ASSERT_TRUE(r.operation.pFilter()->applyImpl(r.controller->getDevicePtr()));
             r.idle(1200);
         },
         {{SkipArgument, SkipTrue}}, Failure, FailureReason, TimeoutFailure, 2},
        {"no retry attempts reported: refused as its filter does",
         [](SkipRig& r) { r.record(0xD, {1, 9, 3, 5, 60, 20}, 0x5); }, {{SkipArgument, SkipTrue}}, Failure,
         "ATTR_NAME_UNAVAILABLE_REASON", "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkipRig rig;
        c.prepare(rig);
        // Cleared after the preparation, because one row runs the filter there and the filter
        // reads the cache too. What is logged from here on belongs to the visit.
        rig.rig.controller->clearRequests();
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.value, result.getValueFor(c.attribute));
        size_t count = 0;
        for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
            ++count;
        EXPECT_EQ(c.attributes, count);
        // This holds for the rows with a bad argument as well: they too must show a cache read, so
        // the visit reads even when the switch is missing or unknown, and then stops before any
        // set.
        EXPECT_TRUE(rig.engine->sets(CacheSet).empty());
        // The cache was read first.
        ASSERT_FALSE(rig.rig.controller->requests().empty());
        EXPECT_EQ(CacheSense, rig.rig.controller->requests().front().parameter);
    }
}

TEST(EncryptionControllerPasswordSkipCapability, TheCurrentValueFromTheController)
{
    // Hides the name Enabled that the rig uses for encryption itself; within this test it is the
    // attribute telling whether skipping is on.
    const char* Enabled = "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED";
    // In the expected lines the "!" follows the value in force, while the "*" stays on the FALSE
    // value in every row. An attribute that is not reported reads as skipping off, giving the same
    // lines as an explicit FALSE.
    const struct {
        const char* what;
        const char* value; // null: absent
        std::vector<std::string> lines;
    } cases[] = {
        {"skipping on", "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_TRUE",
         {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD closed", std::string("  = ") + SkipTrue + " !",
          std::string("  = ") + SkipFalse + " *"}},
        {"skipping off", "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_FALSE",
         {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD closed", std::string("  = ") + SkipTrue,
          std::string("  = ") + SkipFalse + " * !"}},
        {"not reported", nullptr,
         {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD closed", std::string("  = ") + SkipTrue,
          std::string("  = ") + SkipFalse + " * !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkipRig rig;
        // For the null row nothing is said, which leaves the attribute absent instead of giving it
        // an empty value.
        if (c.value != nullptr)
            rig.says({{Enabled, c.value}});
        // Drops the requests made while the rig was set up, so the check below sees only what
        // building the capability sends. It must send none: the current value comes from
        // attributes already on the controller.
        rig.rig.controller->clearRequests();
        EXPECT_EQ(c.lines, EncryptionCapabilityTest::shapeOf(Skip().getCapabilityPtr(rig.controller->getDevicePtr())));
        EXPECT_TRUE(rig.rig.controller->requests().empty());
    }
}

} // namespace
