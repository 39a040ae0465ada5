// Suspending, resuming and removing a controller's boot password: both
// filters' steps in order, the one action the capability offers, the set
// each sends with the login's credentials, and the visits' own tests of the
// action, the login, its time-out and the role's right.
#include "operations/encryption/logins/WriteSetEncryptionEnableBootPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionRemoveBootPassword.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using State = Operations::WriteSetEncryptionEnableBootPassword;
using Removal = Operations::WriteSetEncryptionRemoveBootPassword;

// One name serves three ways: as the argument's key in a visit, as the attribute the capability
// lists, and as the argument a refused visit names. Sharing the constant checks that all three
// agree.
constexpr const char* Action = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION";
constexpr const char* Suspend = "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND";
constexpr const char* Resume = "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

// A controller with a boot password, suspended or not.
struct BootPasswordRig : OperationRig {
    // Only attributes are shown here; the simulated engine is given no boot password of its own.
    // That is enough for the filters and the capability, but a test that really changes the
    // password must set one first.
    explicit BootPasswordRig(bool suspended = false)
    {
        says({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
        // The attribute is added only for a suspended password. For an active one the rig writes
        // no FALSE value, so the operations are tested without being told anything about
        // suspension.
        if (suspended)
            says({{"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD",
                   "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}});
    }
};

// Asks a fresh operation's filter directly and reduces its return to the reason text, "available"
// when nothing refuses. No visit is made, so a case can be judged without changing the password.
template <class Operation>
std::string filterReason(OperationRig& rig)
{
    return reasonOf(Operation().pFilter()->applyImpl(rig.controller->getDevicePtr()));
}

// Goes straight to the visit without asking the filter first. A refusal seen through this helper
// therefore comes from the visit, not from a caller that consulted the filter beforehand.
template <class Operation>
Core::OperationReturn perform(OperationRig& rig, const Attributes& arguments)
{
    Operation operation;
    setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

// Both filters answer on the same rig, so each row shows where they agree and where they part.
// They part in two rows only: a suspended password can be resumed but not removed, and a locked
// controller allows removal but neither suspending nor resuming.
TEST(EncryptionBootPassword, BothFiltersStepByStep)
{
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        bool suspended;
        E::eRole loggedIn;
        const char* state;   // the suspend-or-resume filter's answer
        const char* removal; // the removal filter's answer
    };
    const auto none = [](OperationRig&) {};
    const Case cases[] = {
        {"active password, crypto officer", none, false, E::CRYPTO_OFFICER, "available", "available"},
        {"suspended password", none, true, E::CRYPTO_OFFICER, "available", NotApplicable},
        {"one-button mode",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
        {"self-test failed",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED",
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED"},
        // The earlier failure stands: the suspended test is not run.
        {"suspended and nobody logged in", none, true, E::NO_ROLE,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"},
        {"login idle 1200 s", [](OperationRig& r) { r.idle(1200); }, false, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"no boot password",
         [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET"); }, false, E::CRYPTO_OFFICER,
         NotApplicable, NotApplicable},
        {"the user lacks both rights", none, false, E::USER, PrivilegeReason, PrivilegeReason},
        {"a user granted both rights",
         [](OperationRig& r) {
             // The mask 0x14000 holds two bits, 0x10000 and 0x4000. The roles are replaced after
             // the user has logged in, so the answer "available" needs the rights to be looked up
             // when the filter is asked, not remembered from the login.
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x14000}, {2, "Anonymous", 0x8}});
         },
         false, E::USER, "available", "available"},
        // Locked for want of the boot password: it can still be removed.
        {"locked controller",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", "available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootPasswordRig rig(c.suspended);
        // The login must come before the row's own preparation: idling 1200 s has to age a login
        // that already exists. In the opposite order the login would be fresh and the time-out row
        // would find it live.
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        c.prepare(rig);
        // The second filter runs after the first on an unchanged rig. In the idle row both must
        // answer with the time-out, so the first filter's discovery of the expired login may not
        // turn the second answer into a plain "needs login".
        EXPECT_EQ(filterReason<State>(rig), c.state);
        EXPECT_EQ(filterReason<Removal>(rig), c.removal);
    }
}

TEST(EncryptionBootPassword, TheCapabilityOffersTheOneActionThatApplies)
{
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "suspended" : "active");
        BootPasswordRig rig(suspended);
        const auto capability = State().getCapabilityPtr(rig.controller->getDevicePtr());
        // The count is asserted before the iterator is dereferenced; with no child, the next line
        // would read past the end.
        ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 1);
        const auto& action = *capability->beginChild();
        EXPECT_EQ(action->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"), Action);
        EXPECT_EQ(action->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
        ASSERT_EQ(std::distance(action->beginChild(), action->endChild()), 1);
        const auto& only = *action->beginChild();
        // The offer is the opposite of the present state: suspended gives Resume alone, active
        // gives Suspend alone. The visit holds to the same rule and refuses the other value as
        // invalid.
        EXPECT_EQ(only->getValueFor(Action), suspended ? Resume : Suspend);
        // The single value is preselected as the default but not marked as current, since it is
        // something to do and not a setting in force.
        EXPECT_TRUE(only->hasAttribute("ATTR_NAME_DEFAULT_VALUE"));
        EXPECT_FALSE(only->hasAttribute("ATTR_NAME_CURRENT_VALUE"));

        const auto removal = Removal().getCapabilityPtr(rig.controller->getDevicePtr());
        // Removal offers no choice, so its capability has no children, and its visit is called
        // with no arguments.
        EXPECT_EQ(removal->beginChild(), removal->endChild());
    }
}

TEST(EncryptionBootPassword, EachChangeSendsItsSetWithTheLoginsCredentials)
{
    struct Case {
        const char* what;
        bool suspended;
        // The member has the same name as the helper template. The lambdas in the table stand
        // outside this struct, so perform<State> there still finds the template.
        std::function<Core::OperationReturn(OperationRig&)> perform;
        uint32_t subCommand;
        bool suspendedAfter;
        bool removed;
    };
    const Case cases[] = {
        {"suspend", false, [](OperationRig& r) { return perform<State>(r, {{Action, Suspend}}); }, 0x1C, true, false},
        {"resume", true, [](OperationRig& r) { return perform<State>(r, {{Action, Resume}}); }, 0x1D, false, false},
        {"remove", false, [](OperationRig& r) { return perform<Removal>(r, {}); }, 0x1B, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootPasswordRig rig(c.suspended);
        std::string boot = "Boot#Pass1";
        Core::OperationReturn setup;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // The engine needs a real password before it can be suspended, resumed or removed. The
        // resume row also suspends it here, so that its later change from suspended to active can
        // be seen.
        Encryption(*rig.controller).SetBootPassword(boot, setup);
        ASSERT_TRUE(setup);
        if (c.suspended) {
            Encryption(*rig.controller).ModifyBootPasswordState(E::BOOT_PWD_SUSPEND, setup);
            ASSERT_TRUE(setup);
        }
        // Login and setup send sets of their own. Dropping them here lets the count of one below
        // stand for the operation alone.
        rig.engine->clearSets();
        EXPECT_EQ(c.perform(rig).getValueFor(Status), "ATTR_VALUE_STATUS_SUCCESS");
        const auto sets = rig.engine->sets();
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets.front().subCommand, c.subCommand);
        EXPECT_EQ(sets.front().data.size(), 512u);
        // The 512 bytes are checked in three pieces: bytes 0 to 15 hold the crypto officer's
        // password, 16 to 19 a zero number, and 20 to 511 zeros. The password comes from the
        // login, as the caller passed none, and the boot password is not sent.
        EXPECT_EQ(Sim::textAt(sets.front().data, 0, 16), EncryptionTest::CryptoPassword);
        EXPECT_EQ(Sim::le32At(sets.front().data, 16), 0u);
        EXPECT_TRUE(std::all_of(sets.front().data.begin() + 20, sets.front().data.end(), [](uint8_t b) { return b == 0; }));
        // These ask the engine for its own state, so they prove that the set took effect and not
        // merely that it was sent. Suspending and resuming must leave the password in place; only
        // removal empties it.
        EXPECT_EQ(rig.engine->bootPasswordSuspended(), c.suspendedAfter);
        EXPECT_EQ(rig.engine->bootPassword().empty(), c.removed);
    }
}

TEST(EncryptionBootPassword, TheVisitsSendNothingTheyMayNotSend)
{
    struct Case {
        const char* what;
        bool suspended;
        E::eRole loggedIn;
        uint64_t idle;
        bool removal;
        Attributes arguments;
        const char* status;
        const char* detail; // the argument named, or the failure reason
    };
    // Argument refusals name the argument; login and right refusals give a failure reason. A known
    // action that does not fit the present state is invalid just like an unknown one. With nobody
    // logged in, the visit gives the same time-out reason as for an expired login.
    const Case cases[] = {
        {"no action", false, E::CRYPTO_OFFICER, 0, false, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Action},
        {"another action", false, E::CRYPTO_OFFICER, 0, false, {{Action, "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_REMOVE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action},
        {"suspending a suspended password", true, E::CRYPTO_OFFICER, 0, false, {{Action, Suspend}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action},
        {"resuming an active password", false, E::CRYPTO_OFFICER, 0, false, {{Action, Resume}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action},
        {"suspend after 1200 s idle", false, E::CRYPTO_OFFICER, 1200, false, {{Action, Suspend}},
         "ATTR_VALUE_STATUS_FAILURE", TimeoutFailure},
        {"remove after 1200 s idle", false, E::CRYPTO_OFFICER, 1200, true, {}, "ATTR_VALUE_STATUS_FAILURE",
         TimeoutFailure},
        {"remove with nobody logged in", false, E::NO_ROLE, 0, true, {}, "ATTR_VALUE_STATUS_FAILURE", TimeoutFailure},
        {"suspend as the user", false, E::USER, 0, false, {{Action, Suspend}}, "ATTR_VALUE_STATUS_FAILURE",
         PrivilegeReason},
        {"remove as the user", false, E::USER, 0, true, {}, "ATTR_VALUE_STATUS_FAILURE", PrivilegeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootPasswordRig rig(c.suspended);
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        rig.idle(c.idle);
        // Counted after the login, so whatever the login itself sent is not blamed on the visit.
        const size_t before = rig.setCount();
        const Core::OperationReturn result =
            c.removal ? perform<Removal>(rig, c.arguments) : perform<State>(rig, c.arguments);
        EXPECT_EQ(result.getValueFor(Status), c.status);
        // One column serves both kinds of refusal: the argument's name is compared where the
        // return has one, otherwise the failure reason.
        EXPECT_EQ(result.hasAttribute(ArgumentName) ? result.getValueFor(ArgumentName) : result.getValueFor(FailureReason),
                  c.detail);
        EXPECT_EQ(rig.setCount(), before);
        // An expired login must also leave its mark on the controller's login status, so the visit
        // records the time-out as well as refusing.
        if (c.idle >= 1200) {
            EXPECT_EQ(rig.status(), "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT");
        }
    }
}

} // namespace
