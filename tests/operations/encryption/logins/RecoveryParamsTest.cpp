// Storing the recovery question and answer: the filter's three shared
// steps, the arguments named when missing (the answer when both are),
// blank and out-of-bounds texts refused with nothing sent, both texts sent
// untrimmed in their fields, the login asked again in the visit, and the
// answer kept out of the return and the arguments.
#include "operations/encryption/logins/WriteSetEncryptionRecoveryParams.h"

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
using Recovery = Operations::WriteSetEncryptionRecoveryParams;

constexpr const char* Question = "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION";
constexpr const char* Answer = "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER";
// Expected both for a text outside its bounds and for a blank one; the two are not told apart in
// the return.
constexpr const char* Invalid = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT";
// The sub-command that stores question and answer. In the password recovery tests the same name
// stands for an attribute instead.
constexpr uint32_t RecoverySet = 0x15;
const std::string Question20 = "Name of my first cat";
// Exactly 16 bytes, the shortest answer accepted; one byte less is refused.
const std::string Answer16 = "whiskers-the-3rd";

// The crypto officer logged in.
struct RecoveryRig : OperationRig {
    // Starts where the operation is offered: crypto officer logged in, no set on record. The tests
    // that need another state log out or let the login age.
    RecoveryRig()
    {
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        engine->clearSets();
    }
    // Goes straight to the visit, so the cases show what it refuses without the filter having been
    // asked.
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    Recovery operation;
};

TEST(EncryptionRecoveryParamsFilter, Steps)
{
    // The filter gives a missing login and an expired one different refusals; the visit, tested
    // further down, answers both with the same time-out failure.
    expectFilterAnswers<RecoveryRig, Recovery>({
        {"the crypto officer logged in", [](RecoveryRig&) {}, Offered},
        {"one-button mode with a login", [](RecoveryRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); },
         OneButtonRefusal},
        {"nobody logged in", [](RecoveryRig& r) { Encryption(*r.controller).Logout(); }, NeedsLoginRefusal},
        {"the login expired", [](RecoveryRig& r) { r.idle(1200); }, LoginTimeoutRefusal},
        {"the user's role may not set them",
         [](RecoveryRig& r) {
             // The rig starts with the crypto officer logged in, so that login is ended before the
             // user's is made.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeRefusal},
    });
}

// Lengths count in bytes with surrounding blanks included, and both ends of each range are
// accepted: 16 to 256 for the question, 16 to 64 for the answer.
TEST(EncryptionRecoveryParams, BoundsAndBlanksOfTheTexts)
{
    struct Case {
        const char* what;
        std::string question;
        std::string answer;
        bool sent;
    };
    // Two spaces, twelve characters and two spaces make 16 bytes. Trimmed it would be 12 and fall
    // below the minimum, so acceptance shows that the untrimmed length is tested.
    const std::string spaced = "  twelve-chars  ";
    // The blank texts are 20 and 16 bytes long, within bounds, so only the test for blanks can
    // refuse them. The tabs and zero bytes need the explicit length 16, as a string built from the
    // literal alone would end at its first zero.
    const Case cases[] = {
        {"16 and 16 bytes", std::string(16, 'q'), Answer16, true},
        {"256 and 64 bytes fill their fields", std::string(256, 'q'), std::string(64, 'a'), true},
        {"a question of 15 bytes", std::string(15, 'q'), Answer16, false},
        {"a question of 257 bytes", std::string(257, 'q'), Answer16, false},
        {"an answer of 15 bytes", Question20, std::string(15, 'a'), false},
        {"an answer of 65 bytes", Question20, std::string(65, 'a'), false},
        {"a question of 20 spaces", std::string(20, ' '), Answer16, false},
        {"an answer of tabs and zero bytes", Question20, std::string("\t\t\t\t\t\t\t\t\0\0\0\0\0\0\0\0", 16), false},
        {"an answer with surrounding spaces, sent with them", Question20, spaced, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryRig rig;
        const Core::OperationReturn result = rig.perform({{Question, c.question}, {Answer, c.answer}});
        const auto sent = rig.engine->sets(RecoverySet);
        // Stands before the branch because the arguments must be cleared of the answer whether it
        // was sent or refused.
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, c.answer);
        if (!c.sent) {
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
            EXPECT_EQ(Invalid, result.getValueFor(FailureReason));
            // Counts sets of every kind, so a refused text may not cause some other request
            // either.
            EXPECT_EQ(0u, rig.setCount());
            // Nothing was recorded, so the checks of the request's bytes don't apply.
            continue;
        }
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        ASSERT_EQ(1u, sent.size());
        const std::vector<uint8_t>& data = sent[0].data;
        // The crypto officer's password from the login fills bytes 0 to 15, followed by a 32-bit
        // zero, the question from byte 20 and the answer from byte 276.
        EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(data, 0, 16));
        EXPECT_EQ(0u, Sim::le32At(data, 16));
        // Compared by its own length, so that leading and trailing spaces count. A question of 256
        // bytes runs from 20 to 275 and ends right where the answer begins.
        EXPECT_EQ(c.question, std::string(data.begin() + 20, data.begin() + 20 + c.question.size()));
        EXPECT_EQ(c.answer, std::string(data.begin() + 276, data.begin() + 276 + c.answer.size()));
        // Everything after the answer must be zero: from byte 292 for 16 bytes, from byte 340 for
        // 64. The assertion stops at the first other byte and prints its position.
        for (size_t at = 276 + c.answer.size(); at < data.size(); ++at)
            ASSERT_EQ(0u, data[at]) << at;
        // The simulated controller kept the same bytes, surrounding spaces included.
        EXPECT_EQ(c.answer, rig.engine->recoveryAnswer());
        EncryptionSecretTest::holdsNoText(result, c.answer);
    }
}

TEST(EncryptionRecoveryParams, NothingIsSentWithoutBothTextsOrALiveLogin)
{
    struct Case {
        const char* what;
        std::function<void(RecoveryRig&)> prepare;
        Attributes arguments;
        const char* status;
        // Where the cause is reported varies: the argument's name when one is missing, a failure
        // reason for the login, and the unavailable reason for one-button mode.
        const char* attribute;
        const char* value;
    };
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    // Presence is tested before length: "short" has 5 bytes, yet the missing answer is reported
    // and not the question's length.
    const Case cases[] = {
        {"neither given: the answer named, no length tested", [](RecoveryRig&) {}, {}, Missing, ArgumentName, Answer},
        {"the question missing", [](RecoveryRig&) {}, {{Answer, Answer16}}, Missing, ArgumentName, Question},
        {"the answer missing, the question too short", [](RecoveryRig&) {}, {{Question, "short"}}, Missing,
         ArgumentName, Answer},
        {"the login expired after the filter offered it",
         [](RecoveryRig& r) {
             // Confirms that the operation was on offer before the time passes, so the refusal
             // must come from the visit asking about the login again.
             ASSERT_TRUE(r.operation.pFilter()->applyImpl(r.controller->getDevicePtr()));
             r.idle(1200);
         },
         {{Question, Question20}, {Answer, Answer16}}, Failure, FailureReason, TimeoutFailure},
        {"nobody logged in", [](RecoveryRig& r) { Encryption(*r.controller).Logout(); },
         {{Question, Question20}, {Answer, Answer16}}, Failure, FailureReason, TimeoutFailure},
        {"one-button mode", [](RecoveryRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); },
         {{Question, Question20}, {Answer, Answer16}}, Failure, "ATTR_NAME_UNAVAILABLE_REASON", OneButtonRefusal.reason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.value, result.getValueFor(c.attribute));
        EXPECT_EQ(0u, rig.setCount());
        EncryptionSecretTest::holdsNoText(result, Answer16);
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Answer16);
    }
}

TEST(EncryptionRecoveryParams, ARefusedRequestKeepsItsStatus)
{
    RecoveryRig rig;
    // Only this sub-command is refused, after the rig's login is done.
    rig.engine->refuseSubCommand(RecoverySet);
    const Core::OperationReturn result = rig.perform({{Question, Question20}, {Answer, Answer16}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    // The failure reason is for the visit's own tests. A refusal by the controller is reported
    // through the command status instead.
    EXPECT_FALSE(result.hasAttribute(FailureReason));
    EXPECT_TRUE(rig.engine->recoveryAnswer().empty());
}

// Performed through the framework, sent or refused: no block freed
// meanwhile holds the answer (the blank test reads it in place).
TEST(EncryptionRecoveryParams, TheAnswerIsLeftInNoFreedBlock)
{
    // Freed blocks can be inspected only where the allocator hooks exist; elsewhere the test is
    // skipped, not passed.
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    using EncryptionSecretTest::madeSecret;
    struct Case {
        const char* what;
        std::string answer;
        bool sent;
    };
    // The third answer is 24 bytes with its blanks, so it is within bounds and is sent. The
    // 65-byte one is refused, which covers the early way out as well.
    const Case cases[] = {
        {"an answer of 16 bytes", madeSecret(16), true},
        {"an answer of 64 bytes", madeSecret(64), true},
        {"an answer with surrounding spaces", "  " + madeSecret(20) + " \t", true},
        {"an answer of 65 bytes", madeSecret(65), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryRig rig;
        Core::OperationReturn result;
        // Takes the operation by type, with its arguments and the texts to look for, and fills in
        // the result that is checked next. The count must be zero.
        EXPECT_EQ(0u, EncryptionSecretTest::freedHoldingSecret<Recovery>(
                          rig.controller->getDevicePtr(), {{Question, Question20}, {Answer, c.answer}}, {c.answer},
                          result));
        EXPECT_EQ(c.sent, static_cast<bool>(result));
        EXPECT_EQ(c.sent ? 1u : 0u, rig.setCount());
    }
}

TEST(EncryptionRecoveryParamsCapability, QuestionThenAnswer)
{
    RecoveryRig rig;
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION open max=256 min=16", "  = ",
                                        "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER open max=64 min=16", "  = "}),
              EncryptionCapabilityTest::shapeOf(Recovery().getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
