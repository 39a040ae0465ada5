// Locking a controller's firmware updates under encryption: the filter's
// steps (its own password and login tests accept either role), the
// capability's current state, the lock word sent, the closed argument and
// the visit's own login, time-out and right tests.
#include "operations/encryption/controller/WriteSetEncryptionFirmwareLock.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Lock = Operations::WriteSetEncryptionFirmwareLock;

// The name of the argument, which the visit also hands back as the detail when the argument is
// missing or invalid.
constexpr const char* Action = "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION";
constexpr const char* LockValue = "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK";
constexpr const char* UnlockValue = "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK";

// A controller with encryption on.
struct LockRig : OperationRig {
    LockRig() { says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}}); }
};

// Calls visit directly and not through the device, so a refusal seen here comes from the visit
// itself. The operation is new on each call, and no argument carries over from an earlier one.
Core::OperationReturn perform(OperationRig& rig, const Attributes& arguments)
{
    Lock operation;
    setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

TEST(EncryptionFirmwareLock, TheFilterStepByStep)
{
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        // NO_ROLE means that the login step is skipped.
        E::eRole loggedIn;
        const char* reason;
        const char* comment;
    };
    const auto none = [](OperationRig&) {};
    const Case cases[] = {
        {"crypto officer", none, E::CRYPTO_OFFICER, "available", ""},
        {"one-button mode",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
        {"not supported", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", "Encryption is not supported on this controller"},
        {"encryption off", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption is not enabled"},
        {"no password set",
         [](OperationRig& r) {
             // The passwords vanish after the login, so the crypto officer is still logged in
             // here. The expected reason shows that a login does not stand in for a password that
             // is set.
             r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
             r.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET");
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", ""},
        {"only a user password set",
         [](OperationRig& r) {
             // The role table is replaced as well. With the rig's own table the user is refused
             // for want of the right, as a later case shows, and this case would then not reach
             // "available".
             r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x80}, {2, "Anonymous", 0x8}});
         },
         E::USER, "available", ""},
        {"nobody logged in", none, E::NO_ROLE, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN", ""},
        {"login idle 1200 s", [](OperationRig& r) { r.idle(1200); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", ""},
        {"the user lacks the right", none, E::USER, PrivilegeReason,
         "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"locked for want of the boot password",
         [](OperationRig& r) {
             // A locked controller does not stop this operation, whereas the one-button setup is
             // refused under the same attribute.
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         E::CRYPTO_OFFICER, "available", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            // The login comes before prepare, because prepare may take away the passwords or let
            // the login grow old; idling first would leave a fresh login. A failed ASSERT leaves
            // the whole test, so the remaining cases are not run.
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        c.prepare(rig);
        // The temporary Lock lives to the end of this statement, so its filter is used while the
        // operation still exists; the result is held by value.
        const Core::FilterReturn result = Lock().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(reasonOf(result), c.reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // Turned into a std::string so that the texts are compared and not the pointers. Of the
        // cases above, the one with encryption off comes in here: it must offer no advice on a
        // fix.
        if (std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE") {
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
        }
    }
}

TEST(EncryptionFirmwareLock, TheCapabilityMarksThePresentState)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        LockRig rig;
        // The unlocked round leaves the rig as it is, so the current mark must fall on unlock
        // without any attribute being set here. The engine is not touched in either round: the
        // mark follows the controller's attribute.
        if (locked)
            rig.says({{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"}});
        const auto capability = Lock().getCapabilityPtr(rig.controller->getDevicePtr());
        // Stops the test unless there is exactly one child, since the next line dereferences it.
        ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 1);
        const auto& action = *capability->beginChild();
        EXPECT_EQ(action->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
        // Joins the choices into one text, with (d) for a default and (c) for the current value.
        // Locked gives lock with (c) and then a bare unlock, so the comparison also proves the
        // order and that neither choice is a default.
        std::string text;
        for (auto i = action->beginChild(); i != action->endChild(); ++i)
            text += " " + (*i)->getValueFor(Action) + ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "(d)" : "") +
                    ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "(c)" : "");
        EXPECT_EQ(text, locked ? std::string(" ") + LockValue + "(c) " + UnlockValue
                               : std::string(" ") + LockValue + " " + UnlockValue + "(c)");
    }
}

TEST(EncryptionFirmwareLock, SendsZeroToLockAndOneToUnlock)
{
    struct Case {
        const char* action;
        bool alreadyLocked;
        uint32_t word;
        bool lockedAfter;
    };
    const Case cases[] = {
        {LockValue, false, 0, true},
        {LockValue, true, 0, true}, // sent again
        {UnlockValue, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        LockRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // Puts both sides into the locked state: the engine through a real lock request, the
        // controller's attribute through says. The request needs the login made just before.
        if (c.alreadyLocked) {
            Core::OperationReturn setup;
            Encryption(*rig.controller).LockFirmware(true, setup);
            ASSERT_TRUE(setup);
            rig.says({{"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"}});
        }
        // Drops what the login and the preparation sent, so that the single set expected below is
        // the visit's own.
        rig.engine->clearSets();
        EXPECT_EQ(perform(rig, {{Action, c.action}}).getValueFor(Status), "ATTR_VALUE_STATUS_SUCCESS");
        const auto sets = rig.engine->sets();
        // front() on an empty list is undefined, so a missing request has to end the test here.
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets.front().subCommand, 0x11u);
        EXPECT_EQ(Sim::textAt(sets.front().data, 0, 16), EncryptionTest::CryptoPassword);
        // The word at offset 16 is the role, 0 for the crypto officer, whose password fills the
        // first 16 bytes.
        EXPECT_EQ(Sim::le32At(sets.front().data, 16), 0u);
        // The word runs against intuition: 0 locks and 1 unlocks. Unlocking a locked controller
        // sends 1 and leaves firmwareLocked() false; locking it a second time sends 0 and leaves
        // it true.
        EXPECT_EQ(Sim::le32At(sets.front().data, 20), c.word);
        EXPECT_EQ(rig.engine->firmwareLocked(), c.lockedAfter);
    }
}

TEST(EncryptionFirmwareLock, TheVisitSendsNothingItMayNotSend)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        uint64_t idle;
        Attributes arguments;
        const char* status;
        // Either the name of the argument at fault or the failure reason, whichever the result
        // carries.
        const char* detail;
    };
    // The text of the second case is the lock value with "ED" added, so a comparison by prefix
    // would take it for a lock. A stale login and no login at all share one failure reason, while
    // a missing right has its own.
    const Case cases[] = {
        {"no action", E::CRYPTO_OFFICER, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Action},
        // Only the two texts of the list: nothing else unlocks.
        {"another action", E::CRYPTO_OFFICER, 0, {{Action, "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCKED"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action},
        {"an empty action", E::CRYPTO_OFFICER, 0, {{Action, ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action},
        {"a login idle for 1200 s", E::CRYPTO_OFFICER, 1200, {{Action, UnlockValue}}, "ATTR_VALUE_STATUS_FAILURE",
         TimeoutFailure},
        {"nobody logged in", E::NO_ROLE, 0, {{Action, UnlockValue}}, "ATTR_VALUE_STATUS_FAILURE", TimeoutFailure},
        {"the user lacks the right", E::USER, 0, {{Action, LockValue}}, "ATTR_VALUE_STATUS_FAILURE", PrivilegeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Has to follow the login, whose age it sets; cases that are not about age pass 0.
        rig.idle(c.idle);
        // Taken after the login, so that sets sent while logging in do not count against the
        // visit.
        const size_t before = rig.setCount();
        const Core::OperationReturn result = perform(rig, c.arguments);
        EXPECT_EQ(result.getValueFor(Status), c.status);
        // Argument errors name the argument and the others give a reason, so one expected text
        // serves both kinds.
        EXPECT_EQ(result.hasAttribute(ArgumentName) ? result.getValueFor(ArgumentName) : result.getValueFor(FailureReason),
                  c.detail);
        EXPECT_EQ(rig.setCount(), before);
        // Tells something for the case that asks for a lock. The firmware starts unlocked, so for
        // the unlock cases the unchanged set count is the proof.
        EXPECT_FALSE(rig.engine->firmwareLocked());
    }
}

} // namespace
