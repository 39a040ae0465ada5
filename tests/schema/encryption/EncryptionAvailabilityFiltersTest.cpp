// The shared availability filters of the encryption operations: encryption
// support and self-test, one-button mode, a crypto-officer password with a
// live login, and the role right, each with its reason, comment and advice;
// and a chain of them, where the first failing step alone decides.
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionCheckPrivilege.h"
#include "schema/encryption/FilterEncryptionStatus.h"

#include "tests/schema/EncryptionRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace EncryptionTest;
using E = Encryption;
using Attributes = std::vector<std::pair<const char*, const char*>>;

// The filters' answers are compared as whole strings, so a change of wording in a filter has to be
// made in these constants as well.
constexpr const char* Supported = "ATTR_NAME_ENCRYPTION_SUPPORTED";
constexpr const char* SupportedTrue = "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE";
constexpr const char* SelfTest = "ATTR_NAME_ENCRYPTION_SELFTEST_STATUS";
constexpr const char* CryptoSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr const char* CryptoSetTrue = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE";

constexpr const char* NotSupportedComment = "Encryption is not supported on this controller";
constexpr const char* SelfTestComment =
    "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)";
constexpr const char* PrivilegeComment =
    "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES";
constexpr const char* PrivilegeAdvice = "Logout and then log back in as the CRYPTO user";

// Reason, comment and advice of an answer; all empty when available.
struct Answer {
    std::string reason, comment, advice;
    // All three texts count: the right reason with missing advice is still a mismatch.
    bool operator==(const Answer& other) const
    {
        return reason == other.reason && comment == other.comment && advice == other.advice;
    }
};

// Turns a filter's result into comparable texts, and on each call checks that a reason is present
// exactly when the result is unavailable. The result converts to true when available. Absent
// attributes have to read as empty text, which is what makes an available result equal to a
// default Answer.
Answer answerOf(const Core::FilterReturn& result)
{
    EXPECT_EQ(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"), !static_cast<bool>(result));
    return {result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
            result.getValueFor("ATTR_NAME_FIX_ADVICE")};
}

// GoogleTest finds this operator through Answer's namespace and prints the three texts on a
// mismatch; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Answer& a)
{
    return out << "{" << a.reason << " | " << a.comment << " | " << a.advice << "}";
}

// Publishes the pairs in the order given. An empty list publishes nothing, which is how a test
// stands for a controller that has reported nothing about encryption.
void says(EncryptionRig& rig, const Attributes& attributes)
{
    for (const auto& attribute : attributes)
        rig.controller->Receive(Core::Attribute(attribute.first, attribute.second));
}

// Counts the recorded requests that carry the encryption opcode, whatever they ask for. The record
// is not reset here, so callers take the count before and after a step and compare the difference.
size_t encryptionCommands(EncryptionRig& rig)
{
    size_t count = 0;
    for (const auto& request : rig.rig.controller->requests())
        if (request.opcode == Sim::BmicEncryption::Opcode)
            ++count;
    return count;
}

// Both filters are applied to the same device because each looks at its own attributes: a failed
// self-test leaves the one-button filter available, and one-button mode leaves the status filter
// available.
TEST(EncryptionStatusFilters, SupportSelfTestAndOneButtonMode)
{
    struct Case {
        const char* what;
        Attributes attributes;
        Answer status;    // FilterEncryptionStatus
        Answer oneButton; // FilterEncryptionCheckControllerOneButtonMode
    };
    // Three empty texts stand for an available answer.
    const Answer ok;
    const Answer notSupported{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", NotSupportedComment, ""};
    const Answer selfTest{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED", SelfTestComment,
                          "Replace the controller"};
    const Answer oneButton{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
                           "The controller has been set up in One Button encryption mode",
                           "Disable One Button Encryption by performing a factory reset"};
    // The two filters treat silence in opposite ways. Support must be published as true, so a
    // controller that says nothing is refused like one that says false. One-button mode refuses
    // only on its true value, so nothing published means available.
    const Case cases[] = {
        {"nothing published", {}, notSupported, ok},
        {"support false", {{Supported, "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"}}, notSupported, ok},
        // Without support the self-test is not looked at.
        {"unsupported, self-test failed",
         {{SelfTest, "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}},
         notSupported,
         ok},
        {"supported", {{Supported, SupportedTrue}}, ok, ok},
        {"supported, self-test passed", {{Supported, SupportedTrue}, {SelfTest, "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED"}}, ok, ok},
        {"supported, self-test failed", {{Supported, SupportedTrue}, {SelfTest, "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}}, selfTest, ok},
        {"one-button mode", {{Supported, SupportedTrue}, {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}, ok, oneButton},
        {"one-button mode false", {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE"}}, notSupported, ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row keeps the attributes of one row from reaching the next.
        EncryptionRig rig;
        says(rig, c.attributes);
        const auto device = rig.controller->getDevicePtr();
        EXPECT_EQ(answerOf(FilterEncryptionStatus().applyImpl(device)), c.status);
        EXPECT_EQ(answerOf(FilterEncryptionCheckControllerOneButtonMode().applyImpl(device)), c.oneButton);
    }
    // A missing device follows the same defaults as a silent controller: no support can be read
    // from it, so the status filter refuses, while the one-button filter finds nothing to refuse
    // on.
    EXPECT_EQ(answerOf(FilterEncryptionStatus().applyImpl(Common::shared_ptr<Core::Device>())), notSupported);
    EXPECT_TRUE(static_cast<bool>(FilterEncryptionCheckControllerOneButtonMode().applyImpl(Common::shared_ptr<Core::Device>())));
}

// The combined filter asks in a fixed order: support and self-test, a crypto-officer password, a
// login, and last whether that login is still live. Each row fails at one of these points or
// passes them all.
TEST(EncryptionStatusFilters, CryptoPasswordSetAndALiveLogin)
{
    const Answer ok;
    const Answer noPassword{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET",
                            "There is no password set for the crypto officer on this controller",
                            "Initialize the controller encryption setup"};
    const Answer needsLogin{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN",
                            "There is no encryption user logged in on this controller", "Log in to the controller"};
    const Answer timedOut{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
                          "There is an encryption user logged in on this controller but the login has timed out",
                          "Log in to the controller"};
    struct Case {
        const char* what;
        bool supported;
        bool cryptoSet;
        E::eRole loggedIn;
        // Seconds that pass between the login and the filter.
        uint64_t idle;
        Answer expected;
        // The login status attribute once the filter has run.
        const char* loginStatus;
    };
    // The limit lies between 1199 and 1200 seconds: a login is live while it has been idle for
    // less than 1200. The first two rows have a live login, so their refusals can only come from
    // the earlier tests.
    const Case cases[] = {
        {"unsupported: the status filter's answer whole", false, true, E::CRYPTO_OFFICER, 0,
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", NotSupportedComment, ""},
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        // The login is not looked at without a crypto-officer password.
        {"no crypto-officer password, user logged in", true, false, E::USER, 0, noPassword,
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
        {"nobody logged in", true, true, E::NO_ROLE, 0, needsLogin, "(none)"},
        {"crypto officer, 1199 s idle", true, true, E::CRYPTO_OFFICER, 1199, ok, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"user logged in", true, true, E::USER, 0, ok, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
        {"crypto officer, 1200 s idle", true, true, E::CRYPTO_OFFICER, 1200, timedOut,
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        if (c.supported)
            says(rig, {{Supported, SupportedTrue}});
        if (c.cryptoSet)
            says(rig, {{CryptoSet, CryptoSetTrue}});
        // A failed login ends the test here, so no row is judged without the login it names.
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        rig.idle(c.idle);
        // Taken after the login, so that the login's own commands are not charged to the filter.
        const size_t before = rig.rig.controller->requests().size();
        EXPECT_EQ(answerOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().applyImpl(
                      rig.controller->getDevicePtr())),
                  c.expected);
        // Read after the filter has run, because it is the filter's time-out test that writes the
        // timed-out status.
        EXPECT_EQ(rig.status(), c.loginStatus);
        EXPECT_EQ(rig.rig.controller->requests().size(), before); // attributes and memory only
    }

    // The filter's tests do not refresh the login: 1199 s, the filter, one
    // second more, and the login has timed out.
    EncryptionRig rig;
    says(rig, {{Supported, SupportedTrue}, {CryptoSet, CryptoSetTrue}});
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.idle(1199);
    EXPECT_TRUE(static_cast<bool>(
        FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().applyImpl(rig.controller->getDevicePtr())));
    // 1199 and 1 make 1200 only if the filter call in between left the last access alone. Had it
    // refreshed the login, the idle time would now be 1 second and the filter would answer
    // available.
    rig.idle(1);
    EXPECT_EQ(answerOf(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn().applyImpl(rig.controller->getDevicePtr())),
              timedOut);
}

// The role table is kept by the controller and read when a right is asked for. The test therefore
// checks the number of encryption commands as well as the answer.
TEST(EncryptionPrivilegeFilter, TheRoleTableDecidesForWhoeverIsLoggedIn)
{
    const Answer refused{"ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE", PrivilegeComment, PrivilegeAdvice};
    struct Case {
        const char* what;
        E::eRole loggedIn;
        bool unreadable;
        E::eCapability capability;
        bool granted;
        size_t reads; // role-table senses of the one application
    };
    // The factory table: the crypto officer may do everything, the user
    // re-key (0x40) and verify passwords (0x400), nobody set a password.
    const Case cases[] = {
        {"nobody, no capability needed", E::NO_ROLE, false, E::NO_CAPABILITY, true, 0},
        {"nobody, unreadable table, no capability needed", E::NO_ROLE, true, E::NO_CAPABILITY, true, 0},
        {"nobody, mode", E::NO_ROLE, false, E::CAN_SET_MODE, false, 1},
        {"crypto officer, mode", E::CRYPTO_OFFICER, false, E::CAN_SET_MODE, true, 1},
        {"crypto officer, firmware lock", E::CRYPTO_OFFICER, false, E::CAN_SET_FWLOCK, true, 1},
        {"user, mode", E::USER, false, E::CAN_SET_MODE, false, 1},
        {"user, re-key", E::USER, false, E::CAN_SET_REKEY, true, 1},
        {"crypto officer, unreadable table", E::CRYPTO_OFFICER, true, E::CAN_SET_MODE, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // The fault is set after the login, so it can hit only what follows. It stays in place for
        // good, so reading the table a second time would not help.
        if (c.unreadable)
            rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                                               Sim::BmicController::Any, 2);
        const size_t before = encryptionCommands(rig);
        // This form takes the capability to test. The plain form used further down has none, which
        // is why it has nothing to refuse.
        const Core::FilterReturn result =
            FilterEncryptionCheckPrivilege().applyImpl(rig.controller->getDevicePtr(), c.capability);
        EXPECT_EQ(answerOf(result), c.granted ? Answer() : refused);
        EXPECT_EQ(encryptionCommands(rig) - before, c.reads);
        // Applied plainly it is always available and reads nothing.
        EXPECT_TRUE(static_cast<bool>(FilterEncryptionCheckPrivilege().applyImpl(rig.controller->getDevicePtr())));
        // The difference is compared again after the plain call; if it is unchanged, that call
        // sent no encryption command.
        EXPECT_EQ(encryptionCommands(rig) - before, c.reads);
    }
    // A device that is not an array controller grants nothing.
    EncryptionRig rig;
    const auto drive = SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::drive(3));
    EXPECT_EQ(answerOf(FilterEncryptionCheckPrivilege().applyImpl(drive->getDevicePtr(), E::CAN_SET_MODE)), refused);
}

// A login idle for 1200 s grants nothing of its role: where the role has
// the right the refusal is the timed-out login's, else the missing
// privilege's; a right the table gives nobody is still given.
TEST(EncryptionPrivilegeFilter, ALoginPastItsTimeOutGrantsNothingOfItsRole)
{
    const Answer refused{"ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE", PrivilegeComment, PrivilegeAdvice};
    const Answer timedOut{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
                          "There is an encryption user logged in on this controller but the login has timed out",
                          "Log in to the controller"};
    struct Case {
        const char* what;
        E::eRole loggedIn;
        E::eCapability capability;
        Answer expected;
    };
    // The role's right is looked at before the time-out. An expired user asking to re-key is told
    // to log in again, since that would help. Asking for the mode brings the missing privilege
    // instead, since a new login as the user would not give that right.
    const Case cases[] = {
        {"crypto officer, mode", E::CRYPTO_OFFICER, E::CAN_SET_MODE, timedOut},
        {"crypto officer, server name", E::CRYPTO_OFFICER, E::CAN_SET_SERVER, timedOut},
        {"user, re-key", E::USER, E::CAN_SET_REKEY, timedOut},
        {"user, mode: the role lacks it anyway", E::USER, E::CAN_SET_MODE, refused},
        {"user, set time: nobody's right", E::USER, E::CAN_SET_TIME, Answer()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        // The mask 0x440 is 0x40 and 0x400 together, so the user may re-key and verify passwords
        // but not set the mode. The last row gives nobody the right to set the time, the one right
        // in this table that outlives an expired login.
        rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x440}, {2, "Nobody", E::CAN_SET_TIME}});
        ASSERT_TRUE(rig.loginAs(c.loggedIn));
        // Exactly 1200 seconds, the shortest idle time that counts as expired.
        rig.idle(1200);
        EXPECT_EQ(answerOf(FilterEncryptionCheckPrivilege().applyImpl(rig.controller->getDevicePtr(), c.capability)),
                  c.expected);
    }
}

// The controller is locked and nobody is logged in, so several steps would refuse if they were
// reached. The reason in the answer shows which one decided, and the counters show that the later
// ones were not even evaluated.
TEST(EncryptionFilterChain, TheFirstFailingStepAloneDecides)
{
    EncryptionRig rig;
    says(rig, {{Supported, SupportedTrue},
               {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
    const auto device = rig.controller->getDevicePtr();
    int ownTests = 0;
    // Makes an own test with a fixed outcome that counts its evaluations. The counting is in the
    // inner lambda, so adding a step to a chain counts nothing until the chain calls it. Both
    // lambdas refer to ownTests, which therefore has to outlive the chains.
    const auto counted = [&ownTests](bool holds) {
        return [&ownTests, holds] {
            ++ownTests;
            return holds;
        };
    };

    // An own test that fails keeps its reason and comment; the shared
    // filters and the privilege test after it are not applied.
    const size_t before = encryptionCommands(rig);
    FilterChain chain(device);
    chain.apply(FilterEncryptionStatus())
        .test(counted(true), "FIRST")
        .test(counted(false), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Own comment")
        .privilege(E::CAN_SET_MODE)
        .apply(FilterEncryptionCheckControllerLockout())
        .test(counted(false), "LATER");
    EXPECT_EQ(answerOf(chain.result()), (Answer{"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Own comment", ""}));
    // The passing test and the failing one were called; the one marked LATER was added but not
    // called.
    EXPECT_EQ(ownTests, 2);
    // The privilege step would have read the role table, so an unchanged count shows that it was
    // skipped.
    EXPECT_EQ(encryptionCommands(rig), before);

    // A shared filter's answer is taken whole.
    FilterChain locked(device);
    // Nobody is logged in yet, so the privilege step would refuse with a reason of its own. The
    // lock-out answer must come through untouched by it.
    locked.apply(FilterEncryptionStatus()).apply(FilterEncryptionCheckControllerLockout()).privilege(E::CAN_SET_MODE);
    EXPECT_EQ(answerOf(locked.result()),
              (Answer{"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
                      "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS "
                      "(pBootPasswordStatus->wStatus & BIT1)",
                      "Enter or remove the boot-time controller password"}));

    // Every step passing leaves the answer available with no attributes.
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    FilterChain clear(device);
    // The controller is still locked, and this chain passes only because it leaves the lock-out
    // filter out: a chain tests nothing it was not given. The reason NEVER belongs to a passing
    // test and must not show up in the answer.
    clear.apply(FilterEncryptionStatus()).privilege(E::CAN_SET_MODE).test(counted(true), "NEVER");
    EXPECT_TRUE(static_cast<bool>(clear.result()));
    EXPECT_EQ(answerOf(clear.result()), Answer());
}

// A filter that notes each device it is applied to and answers `reason`
// (available when empty).
class NotingFilter : public Core::Filter {
public:
    // The list is held by reference and written from a const method, so it has to outlive the
    // filter. A null reason leaves the answer available.
    NotingFilter(std::vector<const Core::Device*>& seen, const char* reason) : m_seen(seen), m_reason(reason) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // A null device is noted as a null entry, which tells a call without a device apart from
        // no call at all.
        m_seen.push_back(device.get());
        Core::FilterReturn result;
        // Assigning a text to the result sets the reason and makes it unavailable, so the
        // assignment has to be skipped when there is none.
        if (m_reason != nullptr)
            result = m_reason;
        return result;
    }

private:
    std::vector<const Core::Device*>& m_seen;
    const char* m_reason;
};

TEST(EncryptionFilterChain, AStepOnAnotherDeviceAndAnOwnStepRunOnlyWhileAvailable)
{
    EncryptionRig rig;
    const auto device = rig.controller->getDevicePtr();
    // An explicitly given null device must be passed on as it is; the chain must not put its own
    // device in its place.
    const Common::shared_ptr<Core::Device> none;
    std::vector<const Core::Device*> seen;
    int ownSteps = 0;
    FilterChain chain(device);
    // The first filter gets the chain's device, the second gets none. The own step then writes a
    // reason straight into the result, which ends the chain: neither of the filters after it runs,
    // not even the one given its device by name, nor does the last own step.
    chain.apply(NotingFilter(seen, nullptr))
        .apply(NotingFilter(seen, nullptr), none)
        .step([&](Core::FilterReturn& result) {
            ++ownSteps;
            result = "OWN";
            result.Comment("Own comment");
        })
        .apply(NotingFilter(seen, nullptr))
        .apply(NotingFilter(seen, nullptr), device)
        .step([&](Core::FilterReturn&) { ++ownSteps; });
    // Two entries for four filters: the chain's device and the null one, in that order.
    EXPECT_EQ(seen, (std::vector<const Core::Device*>{device.get(), nullptr}));
    EXPECT_EQ(ownSteps, 1);
    EXPECT_EQ(answerOf(chain.result()), (Answer{"OWN", "Own comment", ""}));

    // The other device's answer is taken whole.
    FilterChain refused(device);
    // Here the reason comes from a filter on another device and still decides for the chain, with
    // no comment or advice added.
    refused.apply(NotingFilter(seen, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"), none);
    EXPECT_EQ(answerOf(refused.result()), (Answer{"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "", ""}));
}

TEST(EncryptionFilterChain, AChainGoingOnFromAnEarlierAnswer)
{
    EncryptionRig rig;
    const auto device = rig.controller->getDevicePtr();
    std::vector<const Core::Device*> seen;
    int ownSteps = 0;

    // A refused answer stays whole: no step runs.
    Core::FilterReturn earlier;
    // The assignment makes the answer unavailable before it reaches the chain; the comment and the
    // advice are there to show that nothing of it gets lost.
    earlier = "EARLIER";
    earlier.Comment("Earlier comment");
    earlier.Advice("Earlier advice");
    FilterChain refused(device, earlier);
    // Tries one step of each kind, a filter, an own step and an own test, since each has to
    // respect the earlier refusal.
    refused.apply(NotingFilter(seen, nullptr))
        .step([&](Core::FilterReturn&) { ++ownSteps; })
        .test([&] { return ++ownSteps, false; }, "LATER");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ownSteps, 0);
    EXPECT_EQ(answerOf(refused.result()), (Answer{"EARLIER", "Earlier comment", "Earlier advice"}));

    // From an available answer the steps run as in a fresh chain.
    FilterChain available(device, Core::FilterReturn());
    available.apply(NotingFilter(seen, nullptr)).test([] { return false; }, "OWN", "Own comment");
    EXPECT_EQ(seen, (std::vector<const Core::Device*>{device.get()}));
    EXPECT_EQ(answerOf(available.result()), (Answer{"OWN", "Own comment", ""}));
}

} // namespace
