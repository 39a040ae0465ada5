// Replacing a forgotten crypto-officer password with the recovery answer:
// the filter's steps (the crypto officer's attempts asked whatever came
// before), the arguments, the answer and new password cut to their fields,
// the login that follows an accepted answer, a refused answer, and that
// neither secret stays in the return or the arguments.
#include "operations/encryption/logins/WriteSetEncryptionRecoverPassword.h"

#include "core/filters/Filter.h"
#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Engine = Sim::BmicEncryption;

constexpr const char* Answer = "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER";
constexpr const char* NewPassword = "ATTR_NAME_NEW_PASSWORD";
constexpr const char* RecoverySet = "ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET";
constexpr const char* CryptoAttempts = "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO";
// Twelve characters, so it fits the 16-byte password field uncut and can be compared whole.
constexpr const char* Recovered = "Recovered#99";
// Picks the recovery request out of the engine's recorded sets; 0x14 below picks the login that
// follows it.
constexpr uint32_t RecoveryCheck = 0x16;
constexpr uint32_t Verify = 0x14;
// 70 characters; the controller keeps the first 64.
const std::string LongAnswer = "the answer to the question, long enough to be cut at sixty-four: 0123456";

// A controller with recovery parameters stored (the answer's first 64
// bytes kept) and nobody logged in.
struct RecoveryRig : OperationRig {
    // Stores the parameters while the crypto officer is logged in and logs out again, since a live
    // login would make the filter refuse the recovery. The checks are EXPECT because gtest's
    // ASSERT macros return from the function and can't be used in a constructor.
    RecoveryRig()
    {
        says({{RecoverySet, "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_TRUE"}});
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        std::string question = "The question?";
        // The call gets local strings, so nothing it does to its arguments can reach the constant
        // that the cases compare with. The first 64 bytes of LongAnswer end at the colon, so the
        // tail " 0123456" is what the cut drops.
        std::string answer = LongAnswer;
        Core::OperationReturn stored;
        Encryption encryption(*controller);
        encryption.SetRecoveryParams(question, answer, stored);
        EXPECT_TRUE(stored);
        encryption.Logout();
        // Comes last, so that the records of the login and of the stored parameters are gone and
        // the counts of 0 or 1 in the tests belong to the operation alone.
        engine->clearSets();
    }
    // Calls the visit directly, without applying the filter first, so a refusal seen here comes
    // from the visit itself.
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    // Kept in the rig rather than made inside perform, because the tests look into its arguments
    // after the visit has returned.
    Operations::WriteSetEncryptionRecoverPassword operation;
};

// An untouched rig is answered with "available", so what each prepare step changes is what decides
// the expected reason.
TEST(EncryptionRecoverPasswordFilter, StepsInOrderWithTheAttemptsAskedWhateverCameBefore)
{
    using Prepare = std::function<void(RecoveryRig&)>;
    struct Case {
        const char* what;
        Prepare prepare;
        const char* reason;
        // Whether a comment must be present beside the reason; its text is not compared.
        bool comment;
    };
    const Case cases[] = {
        {"ready", [](RecoveryRig&) {}, "available", false},
        {"crypto-officer attribute absent", [](RecoveryRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", false},
        {"no recovery parameters", [](RecoveryRig& r) { r.drops(RecoverySet); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET", false},
        {"recovery parameters false",
         [](RecoveryRig& r) { r.says({{RecoverySet, "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_FALSE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET", false},
        {"no crypto-officer attempts", [](RecoveryRig& r) { r.says({{CryptoAttempts, "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED", false},
        {"no attempts replaces the one-button reason, its comment stays",
         [](RecoveryRig& r) {
             // Both refusals apply at once. The attempts step still runs after the one-button
             // refusal and overwrites its reason, but leaves the comment already set. Stopping at
             // the first refusal would give the one-button reason here.
             r.says({{CryptoAttempts, "0"},
                     {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED", true},
        {"the user's attempts play no part",
         [](RecoveryRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "0"}}); },
         "available", false},
        {"a live login", [](RecoveryRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGGED_IN", false},
        {"the same login 1200 s later",
         [](RecoveryRig& r) {
             // The assertion returns from this lambda only; the loop below would still go on to
             // apply the filter. The idle time must come after the login, as it is the login's age
             // that ends it and makes recovery available again.
             ASSERT_TRUE(r.loginAs(E::USER));
             r.idle(1200);
         },
         "available", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, since prepare changes the controller's attributes and the
        // engine's state.
        RecoveryRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, reasonOf(result));
        EXPECT_EQ(c.comment, result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(EncryptionRecoverPassword, MissingArgumentsSendNothing)
{
    struct Case {
        Attributes arguments;
        const char* named;
    };
    // With both arguments absent the answer is the one named, which fixes the order of the tests:
    // answer first, then new password.
    const Case cases[] = {
        {{}, Answer},
        {{{Answer, LongAnswer}}, NewPassword},
        {{{NewPassword, Recovered}}, Answer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        RecoveryRig rig;
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor(Status));
        EXPECT_EQ(c.named, result.getValueFor(ArgumentName));
        EXPECT_EQ(0u, rig.setCount());
        // An argument that was given must be gone from the operation even though the visit stopped
        // early for want of the other one.
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Recovered);
        // A 20-character prefix is searched for, so a copy cut to 64 bytes would be found as well
        // as a whole one.
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, LongAnswer.substr(0, 20));
    }
}

TEST(EncryptionRecoverPassword, TheControllerJudgesTheAnswerAndALoginFollows)
{
    struct Case {
        const char* what;
        std::string answer;
        std::string password;
        bool verifyRefused;
        // Expected truth of the return. It follows the controller's verdict on the answer, so it
        // stays true when only the login afterwards is refused.
        bool accepted;
        const char* loginStatus;
    };
    // "recovered" has neither capital, digit nor sign and is still sent: the visit leaves the
    // password rules to the controller.
    const Case cases[] = {
        {"an answer of 70 characters sent as 64", LongAnswer, Recovered, false, true,
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"a password against the rules is still sent", LongAnswer, "recovered", false, true,
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"accepted, but the login that follows refused", LongAnswer, Recovered, true, true, "(none)"},
        {"a wrong answer", "not the answer at all, not even close", Recovered, false, false, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryRig rig;
        // Set after the rig is built, so that the login and the storing done in its constructor
        // are not affected.
        if (c.verifyRefused)
            rig.engine->refuseSubCommand(Verify);
        const Core::OperationReturn result = rig.perform({{NewPassword, c.password}, {Answer, c.answer}});
        EXPECT_EQ(c.accepted, static_cast<bool>(result)) << result.getValueFor(Status);
        const auto sent = rig.engine->sets(RecoveryCheck);
        // Fatal, because sent[0] is read next.
        ASSERT_EQ(1u, sent.size());
        // The request holds the answer in bytes 0 to 63 and the new password in bytes 64 to 79. An
        // answer shorter than 64, such as the 37 characters of the wrong one, is expected whole.
        EXPECT_EQ(c.answer.substr(0, 64), Sim::textAt(sent[0].data, 0, 64));
        EXPECT_EQ(c.password, Sim::textAt(sent[0].data, 64, 16));
        // Counts the login request whether or not it succeeds: one after an accepted answer, even
        // in the case where it is refused, and none after a wrong answer.
        EXPECT_EQ(c.accepted ? 1u : 0u, rig.engine->sets(Verify).size());
        EXPECT_EQ(c.loginStatus, rig.status());
        // A login stands only if both the answer and the login after it were accepted.
        EXPECT_EQ(c.accepted && !c.verifyRefused, Encryption(*rig.controller).IsLoggedIn(E::CRYPTO_OFFICER));
        if (!c.accepted) {
            EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
        }
        // Looks in the return, the controller and the operation's arguments, after success and
        // failure alike.
        for (const std::string& secret : {c.password, c.answer.substr(0, 20)}) {
            EncryptionSecretTest::holdsNoText(result, secret);
            EncryptionSecretTest::holdsNoText(*rig.controller, secret);
            EncryptionSecretTest::argumentsHoldNoText(rig.operation, secret);
        }
    }
}

TEST(EncryptionRecoverPassword, ALiveLoginIsRefusedInTheVisitToo)
{
    RecoveryRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // The login just made must not count in the zero expected below.
    rig.engine->clearSets();
    // Both arguments are given, so a missing one can't be the cause of the refusal.
    const Core::OperationReturn result = rig.perform({{NewPassword, Recovered}, {Answer, LongAnswer}});
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGGED_IN", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, rig.setCount());
}

TEST(EncryptionRecoverPasswordCapability, TheAnswerAndTheNewPasswordWithTheirBounds)
{
    RecoveryRig rig;
    // The upper bounds 64 and 16 equal the widths of the two fields in the request.
    const std::vector<std::string> expected = {"ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER open max=64 min=16", "  = ",
                                               "ATTR_NAME_NEW_PASSWORD open max=16 min=8", "  = "};
    EXPECT_EQ(expected, EncryptionCapabilityTest::shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
