// Resetting the encryption roles: the filter's steps (the encryption-off
// refusal without a comment, the restore-defaults right), the reset set
// byte for byte, the roles back at their factory rights, and the visit's
// own login, time-out and right tests.
#include "operations/encryption/logins/WriteSetEncryptionResetRoles.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace EncryptionOperationTest;
using EncryptionTest::UserPassword;
using E = Encryption;
using ResetRoles = Operations::WriteSetEncryptionResetRoles;
using Sim::le32At;
using Sim::textAt;

// Picks the reset out of the recorded sets.
constexpr uint32_t RoleServicesReset = 0x21;

struct ResetRig : OperationRig {
    // Leaves nobody logged in, so each test chooses its role. The user gets 0x200000, bit 21
    // alone, which is enough for the reset.
    ResetRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
        engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x200000}, {2, "Anonymous", 0x8}});
    }
};

TEST(EncryptionResetRoles, TheFilterStepByStep)
{
    struct Case {
        const char* what;
        std::function<void(ResetRig&)> prepare;
        // NO_ROLE means that no login is made.
        E::eRole loggedIn;
        const char* reason;
        const char* comment;
    };
    const auto none = [](ResetRig&) {};
    // The last case gives the user 0x1FFFFF, bits 0 to 20, and is refused, while the rig's single
    // bit 21 is accepted. The two together pin the right to that one bit.
    const Case cases[] = {
        {"the user with the right", none, E::USER, "available", ""},
        {"one-button mode",
         [](ResetRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         E::USER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
        {"self-test failed",
         [](ResetRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         E::USER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED",
         "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)"},
        {"encryption off: no comment", [](ResetRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); }, E::USER,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ""},
        {"no password set",
         [](ResetRig& r) {
             // Both passwords are dropped, so neither role has one left.
             r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
             r.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET");
         },
         E::USER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", ""},
        {"nobody logged in", none, E::NO_ROLE, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN", ""},
        {"login idle 1200 s", [](ResetRig& r) { r.idle(1200); }, E::USER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", ""},
        {"the user without the right",
         [](ResetRig& r) { r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x1FFFFF}}); }, E::USER,
         PrivilegeReason,
         "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Runs after the login, because the idle case has to age a login that already exists.
        c.prepare(rig);
        // The temporary operation lives until the end of this statement, long enough for its
        // filter to be applied.
        const Core::FilterReturn result = ResetRoles().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(reasonOf(result), c.reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // Made a std::string so that the texts are compared and not the addresses of two literals.
        if (std::string(c.reason) == PrivilegeReason) {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_FIX_ADVICE"), "Logout and then log back in as the CRYPTO user");
        }
    }
}

TEST(EncryptionResetRoles, SendsTheResetWithTheLoginsCredentials)
{
    ResetRig rig;
    // The roles must differ from a new engine's table, or the comparison at the end would hold
    // without any reset.
    rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x200000}, {2, "Anonymous", 0x0}});
    ASSERT_TRUE(rig.loginAs(E::USER));
    ResetRoles operation;
    const Core::OperationReturn result = operation.visit(*rig.controller);
    EXPECT_TRUE(result) << result.getValueFor(Status);
    const auto sets = rig.engine->sets(RoleServicesReset);
    // Fatal, as the first record is read next.
    ASSERT_EQ(sets.size(), 1u);
    const auto& data = sets.at(0).data;
    ASSERT_EQ(data.size(), 512u);
    // The request opens with the role as a 32-bit little-endian number, 1 for the user as in the
    // table above, then the password in bytes 4 to 19. The remaining 492 of the 512 bytes are
    // zero.
    EXPECT_EQ(le32At(data, 0), 1u);
    EXPECT_EQ(textAt(data, 4, 16), UserPassword);
    EXPECT_TRUE(std::all_of(data.begin() + 20, data.end(), [](uint8_t b) { return b == 0; }));
    // The controller's roles are its factory ones again.
    EXPECT_EQ(rig.engine->roleTable(), [] {
        Sim::BmicEncryption fresh;
        return fresh.roleTable();
    }());
    const auto capability = operation.getCapabilityPtr(rig.controller->getDevicePtr());
    // No children in the capability: the operation asks for no arguments.
    EXPECT_EQ(std::distance(capability->beginChild(), capability->endChild()), 0);
}

TEST(EncryptionResetRoles, TheVisitRepeatsTheLoginTimeOutAndRightTests)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        uint64_t idleSeconds;
        bool withRight;
        const char* failureReason;
    };
    // A missing login and an expired one give the same failure here, although the filter has a
    // reason for each.
    const Case cases[] = {
        {"nobody logged in", E::NO_ROLE, 0, true, TimeoutFailure},
        {"a login idle 1200 s", E::USER, 1200, true, TimeoutFailure},
        {"the user without the right", E::USER, 0, false, PrivilegeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRig rig;
        // The user's rights are taken away before the login, so the login itself is valid and the
        // right is all that is missing.
        if (!c.withRight)
            rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x0}});
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Must follow the login to age it; the other cases pass 0 seconds.
        rig.idle(c.idleSeconds);
        const Core::OperationReturn result = ResetRoles().visit(*rig.controller);
        EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor(FailureReason), c.failureReason);
        EXPECT_TRUE(rig.engine->sets(RoleServicesReset).empty());
    }
    // Encryption off: the filter's own reason, nothing sent.
    ResetRig rig;
    ASSERT_TRUE(rig.loginAs(E::USER));
    // The login is live and has the right, so encryption being off is the one cause left.
    rig.drops("ATTR_NAME_ENCRYPTION_ENABLED");
    const Core::OperationReturn result = ResetRoles().visit(*rig.controller);
    // This refusal arrives as an unavailable reason, while the cases in the loop report theirs as
    // a failure reason.
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_TRUE(rig.engine->sets(RoleServicesReset).empty());
}

} // namespace
