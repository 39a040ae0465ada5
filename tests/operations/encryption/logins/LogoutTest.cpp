// Ending an encryption login: the filter's steps (the shared filters, the
// password-set test that refuses only when both attributes say no
// password, a missing or expired login), and the visit that forgets both
// roles' passwords of this controller alone, ends an expired login too,
// fails without a login and sends nothing to the controller.
#include "operations/encryption/logins/WriteSetEncryptionLogout.h"

#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/FilterRefusalTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Logout = Operations::WriteSetEncryptionLogout;

// The same text is expected in two places: as the filter's unavailable reason, and as the failure
// reason of a visit made without a login.
constexpr const char* NotLoggedIn = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN";
constexpr const char* CryptoSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr const char* UserSet = "ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET";

// The crypto officer logged in.
struct LogoutRig : OperationRig {
    LogoutRig()
    {
        // A fatal ASSERT cannot be used in a constructor, so a failed login is recorded here and
        // the test body still runs.
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        // Drops whatever the login left on record, so that a later setCount() of 0 speaks of the
        // logout alone.
        engine->clearSets();
    }
    // Visits with a new operation and without asking the filter, so a refusal seen here comes from
    // the visit itself.
    Core::OperationReturn perform() { return Logout().visit(*controller); }
    // A new Encryption object is made for each question. It still sees the login, so the login
    // outlives the object that made it.
    bool loggedIn() { return Encryption(*controller).IsLoggedIn(); }
};

TEST(EncryptionLogoutFilter, Steps)
{
    const char* NoPasswords = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET";
    expectFilterAnswers<LogoutRig, Logout>({
        {"the crypto officer logged in", [](LogoutRig&) {}, Offered},
        {"the user logged in",
         [](LogoutRig& r) {
             // The rig's constructor has already logged the crypto officer in; that login has to
             // go first for the user to be the one logged in.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         Offered},
        {"one-button mode with a login", [](LogoutRig& r) { r.says({{OneButtonMode, OneButtonModeTrue}}); },
         OneButtonRefusal},
        {"encryption not supported", [](LogoutRig& r) { r.says({{Supported, SupportedFalse}}); }, NotSupportedRefusal},
        {"the self-test failed", [](LogoutRig& r) { r.says({{SelfTest, SelfTestFailed}}); }, SelfTestRefusal},
        {"neither role has a password, before the login is looked at",
         [](LogoutRig& r) {
             // The crypto officer's login from the rig is still valid here, so the refusal can
             // only come from the password-set test.
             r.says({{CryptoSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"},
                     {UserSet, "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE"}});
         },
         bare(NoPasswords)},
        {"only one password-set attribute, saying no",
         [](LogoutRig& r) {
             // One attribute says FALSE and the other is absent. An absent attribute does not
             // count as "no password" for this filter, so the operation stays offered.
             r.says({{CryptoSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}});
             r.drops(UserSet);
         },
         Offered},
        {"nobody logged in", [](LogoutRig& r) { Encryption(*r.controller).Logout(); }, bare(NotLoggedIn)},
        {"the login expired", [](LogoutRig& r) { r.idle(1200); }, bare(NotLoggedIn)},
    });
}

TEST(EncryptionLogout, AnExpiredLoginIsEndedAndASecondLogoutFails)
{
    LogoutRig rig;
    rig.idle(1200);
    // The filter turns an expired login away, yet the visit below succeeds on it. The two tests
    // differ on purpose of the expectations here: a change that makes the visit reuse the filter's
    // answer fails this test.
    EXPECT_FALSE(Logout().pFilter()->applyImpl(rig.controller->getDevicePtr()));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT", rig.status());

    Core::OperationReturn result = rig.perform();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
    EXPECT_FALSE(result.hasAttribute(FailureReason));
    EXPECT_FALSE(rig.loggedIn());
    EXPECT_EQ("(none)", rig.status());

    // The first logout removed the login, so the same call now finds nobody and fails.
    result = rig.perform();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
    EXPECT_EQ(NotLoggedIn, result.getValueFor(FailureReason));
    // Sets were last cleared in the rig's constructor, so this covers both logouts, the successful
    // and the failed one.
    EXPECT_EQ(0u, rig.setCount());
}

TEST(EncryptionLogout, EitherRolesLoginIsForgottenWhole)
{
    for (E::eRole role : {E::CRYPTO_OFFICER, E::USER}) {
        SCOPED_TRACE(role);
        LogoutRig rig;
        // Ends the login made by the constructor, so that each turn of the loop starts with the
        // login of `role` alone.
        Encryption(*rig.controller).Logout();
        ASSERT_TRUE(rig.loginAs(role));
        // The second login came after the constructor's clearing, so the record has to be emptied
        // again before the logout is measured.
        rig.engine->clearSets();
        ASSERT_TRUE(rig.perform());
        Encryption after(*rig.controller);
        // Both roles are asked whichever one logged in, so a logout that clears just the current
        // role's entry, or just one fixed role's, is noticed.
        EXPECT_FALSE(after.IsLoggedIn(E::CRYPTO_OFFICER));
        EXPECT_FALSE(after.IsLoggedIn(E::USER));
        EXPECT_EQ(E::NO_ROLE, after.GetCurrentRole());
        EXPECT_EQ("(none)", rig.status());
        EXPECT_EQ(0u, rig.setCount());
    }
}

TEST(EncryptionLogout, LoggingOutOneControllerLeavesTheOthersLoggedIn)
{
    LogoutRig rig;
    const auto second = SchemaTest::attach(rig.root, SchemaTest::controller("2", rig.rig.handle));
    // Gives the second controller the same encryption attributes as the first, so that the
    // filter's answer for it at the end depends on its login and not on a missing attribute.
    for (auto it = rig.controller->beginAttribute(); it != rig.controller->endAttribute(); ++it)
        if (it->first.find("ATTR_NAME_ENCRYPTION_") == 0)
            second->Receive(Core::Attribute(it->first, rig.controller->getValueFor(it->first)));
    // The loop above copies encryption attributes alone, so the second controller gets its
    // identity here.
    second->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-B"));
    std::string password = EncryptionTest::UserPassword;
    ASSERT_TRUE(Encryption(*second).Login(E::USER, password));

    ASSERT_TRUE(rig.perform());
    EXPECT_FALSE(rig.loggedIn());
    EXPECT_TRUE(Encryption(*second).IsLoggedIn(E::USER));
    // Asks the filter as well as the login state: the operation is still offered for the second
    // controller after the first was logged out.
    EXPECT_EQ("available", reasonOf(Logout().pFilter()->applyImpl(second->getDevicePtr())));
}

TEST(EncryptionLogout, NobodyLoggedInFailsWithTheUnavailableReason)
{
    LogoutRig rig;
    Encryption(*rig.controller).Logout();
    const Core::OperationReturn result = rig.perform();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
    EXPECT_EQ(NotLoggedIn, result.getValueFor(FailureReason));
    // The operation takes no arguments, so its capability has an empty shape, here asked with
    // nobody logged in.
    EXPECT_TRUE(EncryptionCapabilityTest::shapeOf(Logout().getCapabilityPtr(rig.controller->getDevicePtr())).empty());
}

} // namespace
