// Logging in to a controller's encryption: the filter's steps (the
// attempts test asked whatever came before), the arguments, the attempts
// left per role, the controller's verdict on the password and what the
// login table and the controller's login status show after, and that the
// password stays out of the return and the argument list.
#include "operations/encryption/logins/WriteSetEncryptionLogin.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using EncryptionTest::CryptoPassword;
using EncryptionTest::UserPassword;
using E = Encryption;

constexpr const char* MyRole = "ATTR_NAME_ENCRYPTION_MYROLE";
constexpr const char* Crypto = "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO";
constexpr const char* User = "ATTR_VALUE_ENCRYPTION_MYROLE_USER";
constexpr const char* Password = "ATTR_NAME_CURRENT_PASSWORD";
constexpr const char* CryptoAttempts = "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO";
constexpr const char* UserAttempts = "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER";
// Used to pick the password checks out of the engine's recorded sets, so that other sets do not
// enter the count.
constexpr uint32_t Verify = 0x14;

// Asks only the filter, with no role or password given, so a test can call it repeatedly without
// spending a login attempt.
Core::FilterReturn filter(OperationRig& rig)
{
    return Operations::WriteSetEncryptionLogin().pFilter()->applyImpl(rig.controller->getDevicePtr());
}

// A refusal normally stands once given, but the attempts test runs regardless and may replace the
// reason. The rows pair it with an otherwise ready controller and with one already refused.
TEST(EncryptionLoginFilter, StepsInOrderWithTheAttemptsAskedWhateverCameBefore)
{
    using Prepare = std::function<void(OperationRig&)>;
    struct Case {
        const char* what;
        Prepare prepare;
        const char* reason;
        // Null means that the return may hold no comment text; it is compared as an empty string
        // below.
        const char* comment; // kept from an earlier step, or none
    };
    // Absence is read differently by attribute: without the crypto-officer password attribute the
    // login is still offered and only an explicit FALSE refuses, while without the supported
    // attribute it is refused. One role out of attempts does not refuse, since the other may still
    // log in; the visit judges the chosen role. In the last row the attempts test writes a reason
    // but no comment, so the one-button comment remains beside the new reason.
    const Case cases[] = {
        {"ready", [](OperationRig&) {}, "available", nullptr},
        {"crypto-officer password attribute absent",
         [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); }, "available", nullptr},
        {"one-button mode",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
        {"not supported", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", "Encryption is not supported on this controller"},
        {"no crypto-officer password",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                      "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", nullptr},
        {"a live login", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ALREADY_LOGGED_IN", nullptr},
        {"a login idle 1200 s",
         [](OperationRig& r) {
             // An expired login does not block a new one. The same login without the idle time
             // would give the "already logged in" reason, as the row above shows for the user.
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             r.idle(1200);
         },
         "available", nullptr},
        {"only the user out of attempts", [](OperationRig& r) { r.says({{UserAttempts, "0"}}); }, "available", nullptr},
        {"both roles out of attempts", [](OperationRig& r) { r.says({{CryptoAttempts, "0"}, {UserAttempts, "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED", nullptr},
        {"both out of attempts replaces the one-button reason, its comment stays",
         [](OperationRig& r) {
             r.says({{CryptoAttempts, "0"},
                     {UserAttempts, "0"},
                     {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED",
         "The controller has been set up in One Button encryption mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = filter(rig);
        EXPECT_EQ(c.reason, reasonOf(result));
        EXPECT_EQ(c.comment ? c.comment : "", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

// Pins the limit to the second and shows that asking the filter has a side effect: it is what
// turns an expired login into the time-out status.
TEST(EncryptionLoginFilter, AnExpiredLoginMarksTheLoginStatusTimedOut)
{
    OperationRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // At 1199 s the login is live, so the filter refuses another one. One more second makes 1200
    // and the login has expired. The question asked at 1199 s must not renew the login, or the
    // extra second would not be enough.
    rig.idle(1199);
    EXPECT_FALSE(filter(rig));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", rig.status());
    rig.idle(1);
    EXPECT_TRUE(filter(rig));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT", rig.status());
}

TEST(EncryptionLogin, RefusesMissingAndUnknownArgumentsSendingNothing)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* status;
        const char* argument;
    };
    // With nothing given the password is named, so it is looked for before the role. The role text
    // must match exactly, letter case included.
    const Case cases[] = {
        {"both missing: the password is named", {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Password},
        {"role missing", {{Password, CryptoPassword}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", MyRole},
        {"password missing", {{MyRole, User}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Password},
        // Would otherwise be tried as the crypto officer, spending its attempts.
        {"role text in the wrong case", {{MyRole, "ATTR_VALUE_ENCRYPTION_MYROLE_user"}, {Password, UserPassword}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", MyRole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        Operations::WriteSetEncryptionLogin operation;
        setArguments(operation, c.arguments);
        const Core::OperationReturn result = operation.visit(*rig.controller);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.argument, result.getValueFor(ArgumentName));
        // A fresh rig with no login has sent nothing, so zero here is the visit's own count. A
        // refused argument may not cost the role one of its attempts.
        EXPECT_EQ(0u, rig.setCount());
        EXPECT_FALSE(Encryption(*rig.controller).IsLoggedIn());
        EncryptionSecretTest::argumentsHoldNoText(operation, UserPassword);
    }
}

// The visit checks no more than the attempts left and leaves the password itself to the
// controller. Each row therefore states how many verify requests went out as well as how the login
// ended.
TEST(EncryptionLogin, TheControllerJudgesThePasswordOfEachRole)
{
    struct Case {
        const char* what;
        Attributes controller; // attributes the controller shows
        const char* role;
        std::string password;
        const char* reason;        // the failure reason, "" on success
        size_t verifies;           // verify-password requests sent
        const char* loginStatus;   // the controller's login status after
        E::eRole loggedIn;
    };
    // A role with "0" attempts left is refused before anything is sent, hence 0 verifies. The
    // counters are separate: the user being out does not stop the crypto officer. "abc" is shorter
    // than the minimum of 8 that the capability states, yet the visit still sends it and the
    // controller refuses it.
    const Case cases[] = {
        {"the crypto officer", {}, Crypto, CryptoPassword, "", 1, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO",
         E::CRYPTO_OFFICER},
        {"the user", {}, User, UserPassword, "", 1, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER", E::USER},
        {"a wrong password", {}, Crypto, "Wrong#1234", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", 1,
         "(none)", E::NO_ROLE},
        {"the user's password as the crypto officer", {}, Crypto, UserPassword,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", 1, "(none)", E::NO_ROLE},
        {"the user out of attempts", {{UserAttempts, "0"}}, User, UserPassword,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED", 0, "(none)", E::NO_ROLE},
        {"the crypto officer while only the user is out", {{UserAttempts, "0"}}, Crypto, CryptoPassword, "", 1,
         "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", E::CRYPTO_OFFICER},
        {"no rule of its own: a short password goes to the controller", {}, Crypto, "abc",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", 1, "(none)", E::NO_ROLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        rig.says(c.controller);
        Operations::WriteSetEncryptionLogin operation;
        setArguments(operation, {{MyRole, c.role}, {Password, c.password}});
        const Core::OperationReturn result = operation.visit(*rig.controller);
        // An empty reason marks a row that must succeed. Such a return holds exactly one
        // attribute, so neither the role nor the password comes back in it.
        if (*c.reason == '\0') {
            EXPECT_TRUE(result) << result.getValueFor(FailureReason);
            EXPECT_EQ(std::distance(result.beginAttribute(), result.endAttribute()), 1);
        } else {
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
            EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
            // The refused request's own status stays out of the return.
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
        }
        EXPECT_EQ(c.verifies, rig.engine->sets(Verify).size());
        EXPECT_EQ(c.loginStatus, rig.status());
        // A new object on the same controller must see the login, so the login is not held in the
        // object that made it. After a refusal the role must be NO_ROLE.
        Encryption encryption(*rig.controller);
        EXPECT_EQ(c.loggedIn, encryption.GetCurrentRole());
        // The password is searched for in the places where it could linger: the return, the
        // controller's attributes and the operation's arguments. This runs for failed logins too,
        // as a mistyped password may be close to the real one.
        EncryptionSecretTest::holdsNoText(result, c.password);
        EncryptionSecretTest::holdsNoText(*rig.controller, c.password);
        EncryptionSecretTest::argumentsHoldNoText(operation, c.password);
        // The visit takes the password argument out of the operation, whether the login worked or
        // not. An operation that is to be visited again must be given the password again.
        EXPECT_FALSE(operation.hasArgument(Password));
    }
}

// The password field is 16 bytes wide, and a longer password is cut to fit instead of being
// refused. The login succeeds here because the engine's password equals the part that remains.
TEST(EncryptionLogin, OnlyTheFirstSixteenBytesAreSentAndKept)
{
    OperationRig rig;
    // Exactly 16 characters, so the field is filled with no room for a terminating zero.
    rig.engine->setPassword(Sim::BmicEncryption::CryptoOfficer, "Sixteen#Bytes123");
    Operations::WriteSetEncryptionLogin operation;
    setArguments(operation, {{MyRole, Crypto}, {Password, "Sixteen#Bytes123 and more"}});
    ASSERT_TRUE(operation.visit(*rig.controller));
    const auto sent = rig.engine->sets(Verify);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Sixteen#Bytes123", Sim::textAt(sent.front().data, 0, 16));
    // The number right after the field must still be zero: the rest of the longer text, " and
    // more", may not run over into it.
    EXPECT_EQ(0u, Sim::le32At(sent.front().data, 16));
    // The copy kept for the login is cut as well. Later operations send this copy as their
    // credentials, so it must equal what the controller verified.
    EXPECT_EQ("Sixteen#Bytes123", Encryption(*rig.controller).GetPassword(E::CRYPTO_OFFICER));
}

// At most one role is logged in on a controller at a time. As a live login blocks another, the
// first one has to expire before the user can take over.
TEST(EncryptionLogin, ALoginOfOneRoleDropsTheOther)
{
    OperationRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.idle(1200); // expired, so offered again
    Operations::WriteSetEncryptionLogin operation;
    setArguments(operation, {{MyRole, User}, {Password, UserPassword}});
    ASSERT_TRUE(operation.visit(*rig.controller));
    Encryption encryption(*rig.controller);
    EXPECT_TRUE(encryption.IsLoggedIn(E::USER));
    EXPECT_FALSE(encryption.IsLoggedIn(E::CRYPTO_OFFICER));
}

TEST(EncryptionLogin, ALiveLoginIsRefusedInTheVisitToo)
{
    OperationRig rig;
    ASSERT_TRUE(rig.loginAs(E::USER));
    // The first login sent a verify request of its own, which would otherwise be counted against
    // the refused one.
    rig.engine->clearSets();
    Operations::WriteSetEncryptionLogin operation;
    // The role and password are both right, so the refusal can only come from the login that is
    // already live.
    setArguments(operation, {{MyRole, Crypto}, {Password, CryptoPassword}});
    const Core::OperationReturn result = operation.visit(*rig.controller);
    EXPECT_FALSE(result);
    // The refusal carries the filter's reason under the unavailable-reason attribute, whereas a
    // rejected password is reported as a failure reason. A caller has to look at both.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ALREADY_LOGGED_IN",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, rig.setCount());
    // The refused attempt must leave the earlier login untouched, so the user is still the one
    // logged in.
    EXPECT_TRUE(Encryption(*rig.controller).IsLoggedIn(E::USER));
}

TEST(EncryptionLoginCapability, OffersTheUserOnlyOnceItsPasswordIsSet)
{
    using EncryptionCapabilityTest::shapeOf;
    // The maximum of 16 matches the bytes the visit sends. Both limits only describe the argument
    // to the caller: the visit cuts a longer password and passes on a shorter one.
    const std::vector<std::string> password = {"ATTR_NAME_CURRENT_PASSWORD open max=16 min=8", "  = "};
    struct Case {
        const char* userPasswordSet; // nullptr: the attribute is absent
        std::vector<std::string> roles;
    };
    // The crypto officer is offered in every row and carries the "*" mark. The user needs an
    // explicit TRUE; FALSE and an absent attribute give the same single role.
    const Case cases[] = {
        {"ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE",
         {"ATTR_NAME_ENCRYPTION_MYROLE closed", "  = ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO *",
          "  = ATTR_VALUE_ENCRYPTION_MYROLE_USER"}},
        {"ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE",
         {"ATTR_NAME_ENCRYPTION_MYROLE closed", "  = ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO *"}},
        {nullptr, {"ATTR_NAME_ENCRYPTION_MYROLE closed", "  = ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO *"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userPasswordSet ? c.userPasswordSet : "absent");
        OperationRig rig;
        // The attribute is dropped outright for the null row, so the case does not depend on what
        // the rig shows by default.
        if (c.userPasswordSet)
            rig.says({{"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", c.userPasswordSet}});
        else
            rig.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET");
        // The roles come first and the password after them. The lists are compared line by line,
        // so the order in which the capability adds its two attributes is tested too.
        std::vector<std::string> expected = c.roles;
        expected.insert(expected.end(), password.begin(), password.end());
        EXPECT_EQ(expected, shapeOf(Operations::WriteSetEncryptionLogin().getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
