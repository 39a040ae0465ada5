// Setting the boot password: the filter's steps (a suspended boot
// password asked whatever came before), the argument, the login asked
// again in the visit, the new password cut to 32 bytes in its field, a
// refused request, and that the password stays out of the return and the
// arguments.
#include "operations/encryption/logins/WriteSetEncryptionBootPassword.h"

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

// Drives the boot-password operation from a rig that starts ready, with encryption on and the
// crypto officer logged in, and lets each case spoil one or two conditions. The filter table
// applies the filter alone and compares both its reason and its comment. The visit table calls
// visit without that filter step and checks the return, the request bytes, the engine's stored
// password and the login status left behind.
constexpr const char* NewPassword = "ATTR_NAME_NEW_PASSWORD";
constexpr const char* Suspended = "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD";
constexpr const char* SuspendedTrue = "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE";
constexpr uint32_t SetBootPassword = 0x19;
// The 32-byte cut falls inside the last word, leaving "a boot password of forty charact".
const std::string Boot40 = "a boot password of forty characters ....";

// Encryption on, the crypto officer logged in.
struct BootRig : OperationRig {
    BootRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
        // EXPECT instead of ASSERT, as GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        // Drops whatever the login sent, so that later checks see only the operation's own
        // requests.
        engine->clearSets();
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    // Kept in the rig so that a test can look at the operation's arguments after the visit.
    Operations::WriteSetEncryptionBootPassword operation;
};

TEST(EncryptionBootPasswordSetFilter, StepsInOrderWithTheSuspensionAskedWhateverCameBefore)
{
    using Prepare = std::function<void(BootRig&)>;
    // Reason and comment are expected separately because they can come from different filter
    // steps.
    struct Case {
        const char* what;
        Prepare prepare;
        const char* reason;
        const char* comment;
    };
    const char* LockoutComment = "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS "
                                 "(pBootPasswordStatus->wStatus & BIT1)";
    const Case cases[] = {
        {"ready", [](BootRig&) {}, "available", ""},
        {"nobody logged in", [](BootRig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", "There is no encryption user logged in on this controller"},
        {"encryption off", [](BootRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ""},
        {"encryption off and the boot password suspended",
         [](BootRig& r) {
             // Encryption off alone answers "not applicable". The suspension step still runs after
             // that refusal and replaces its reason.
             r.drops("ATTR_NAME_ENCRYPTION_ENABLED");
             r.says({{Suspended, SuspendedTrue}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD", ""},
        {"the user without the boot-password right",
         [](BootRig& r) {
             // The rig starts with the crypto officer logged in, so that login has to end before
             // the user's. If the user's login failed, the ASSERT would leave only this lambda,
             // and the case would then fail on its reason.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason, "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"locked for want of the boot password",
         [](BootRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", LockoutComment},
        {"locked and suspended: the suspension named, the lockout's comment kept",
         [](BootRig& r) {
             // The suspension step overwrites the reason but not the comment, so the result pairs
             // the suspension's reason with the lockout's text.
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
                     {Suspended, SuspendedTrue}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD", LockoutComment},
        {"one-button mode",
         [](BootRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(EncryptionBootPasswordSet, TheVisitSendsOneRequestOnlyWithALiveLogin)
{
    using Prepare = std::function<void(BootRig&)>;
    // One visit and its traces. An empty sentAs means that no request may reach the engine.
    struct Case {
        const char* what;
        Prepare prepare;
        Attributes arguments;
        const char* status;
        const char* named;     // the argument, or the failure reason
        std::string sentAs;    // the boot password sent, when one is
        const char* loginStatus;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    // The first row shows the order of checks: the login is already 1200 s idle, yet its status
    // stays CRYPTO, because the missing argument ends the visit before the login is asked. The
    // same idle login with a password given turns to TIMEOUT. Being logged out is reported exactly
    // like a time-out. Five characters go out as they are, since the visit does not apply the
    // capability's minimum of 8.
    const Case cases[] = {
        {"missing: no login asked", [](BootRig& r) { r.idle(1200); }, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", NewPassword,
         "", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"40 characters sent as 32", [](BootRig&) {}, {{NewPassword, Boot40}}, "ATTR_VALUE_STATUS_SUCCESS", "",
         Boot40.substr(0, 32), "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"5 characters sent unchanged", [](BootRig&) {}, {{NewPassword, "Ab#12"}}, "ATTR_VALUE_STATUS_SUCCESS", "",
         "Ab#12", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"a login idle 1200 s", [](BootRig& r) { r.idle(1200); }, {{NewPassword, Boot40}}, Failure, TimeoutFailure, "",
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"nobody logged in", [](BootRig& r) { Encryption(*r.controller).Logout(); }, {{NewPassword, Boot40}}, Failure,
         TimeoutFailure, "", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        // A failure is explained by its reason, a missing argument by its name, so the status
        // decides which attribute to read.
        EXPECT_EQ(c.named, result.getValueFor(std::string(c.status) == Failure ? FailureReason : ArgumentName));
        const auto sent = rig.engine->sets(SetBootPassword);
        // Fatal, because sent[0] is read below.
        ASSERT_EQ(c.sentAs.empty() ? 0u : 1u, sent.size());
        if (!c.sentAs.empty()) {
            // Reads up to 128 bytes, well beyond the 32 allowed, so a password sent uncut would
            // show all its 40 characters here.
            EXPECT_EQ(c.sentAs, Sim::textAt(sent[0].data, 20, 128));
            // Unlike the server name's block, this request carries the logged-in officer's
            // password, at its start.
            EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(sent[0].data, 0, 16));
            // Everything after the new password must be zero: from byte 52 for the 32-character
            // one (20 + 32) and from byte 25 for "Ab#12".
            for (size_t at = 20 + c.sentAs.size(); at < sent[0].data.size(); ++at)
                ASSERT_EQ(0u, sent[0].data[at]) << at;
            EXPECT_EQ(c.sentAs, rig.engine->bootPassword());
        }
        EXPECT_EQ(c.loginStatus, rig.status());
        // Searching for the first 20 characters finds the password whether it was kept whole or
        // cut to 32; a search for all 40 would miss the cut form.
        EncryptionSecretTest::holdsNoText(result, Boot40.substr(0, 20));
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Boot40.substr(0, 20));
    }
}

TEST(EncryptionBootPasswordSet, ARefusedRequestKeepsItsStatusWithoutAReason)
{
    BootRig rig;
    // The login is alive here, so the request does go out and the engine itself turns it down. The
    // caller sees the SCSI status and no failure reason, which sets this apart from a timed-out
    // login.
    rig.engine->refuseSubCommand(SetBootPassword);
    const Core::OperationReturn result = rig.perform({{NewPassword, Boot40}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_FALSE(result.hasAttribute(FailureReason));
}

TEST(EncryptionBootPasswordSetCapability, TheNewPasswordOf8To32Characters)
{
    BootRig rig;
    // The maximum of 32 matches the length at which the visit cuts the password.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NEW_PASSWORD open max=32 min=8", "  = "}),
              EncryptionCapabilityTest::shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
