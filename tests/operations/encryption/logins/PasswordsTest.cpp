// Setting a password of a controller's encryption: the filter's steps by
// who is logged in, the password rules asked before anything is sent, the
// acting and target roles in the set-password request byte for byte, the
// new login after a role changed its own password, a refused request, the
// capability by login state, and that the new password stays out of the
// return and the argument list.
#include "operations/encryption/logins/WriteSetEncryptionPasswords.h"

#include "core/capabilities/Capability.h"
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
using EncryptionTest::CryptoPassword;
using EncryptionTest::UserPassword;
using E = Encryption;
using Engine = Sim::BmicEncryption;

constexpr const char* NewPassword = "ATTR_NAME_NEW_PASSWORD";
constexpr const char* RoleToChange = "ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE";
constexpr const char* ChangeCrypto = "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO";
constexpr const char* ChangeUser = "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER";
constexpr const char* PasswordSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr const char* PasswordSetFalse = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE";
// Keeps all the password rules: 11 characters with upper and lower case, a digit and a special
// character. A row using it is therefore refused for some other cause.
constexpr const char* Fresh = "Fresh#Pass9";
// These two numbers pick requests from the engine's record: the change itself, and the password
// check that a new login sends.
constexpr uint32_t SetPassword = 0x0C;
constexpr uint32_t Verify = 0x14;

// The rig's roles with the user granted changing its own password.
void userMayChangeItsPassword(OperationRig& rig)
{
    // Starts from the default roles and adds one bit to the entry at position 1, the user, so the
    // crypto officer's rights stay as they were.
    std::vector<Engine::Role> roles = Engine::defaultRoles();
    roles.at(1).caps |= E::CAN_CHANGE_USER_PASSWORD;
    rig.engine->setRoles(roles);
}

// A controller fresh from the factory: no password of either role.
void factoryFresh(OperationRig& rig)
{
    // Both sides have to agree: the engine's empty passwords decide whether the request is
    // accepted, while the attributes below are what the filter goes by.
    rig.engine->setPassword(Engine::CryptoOfficer, "");
    rig.engine->setPassword(Engine::User, "");
    rig.says({{PasswordSet, PasswordSetFalse}, {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE"}});
}

// Logs `role` in, nobody for NO_ROLE.
bool logIn(OperationRig& rig, E::eRole role)
{
    // NO_ROLE counts as success without a login attempt, so callers can assert the result for each
    // row.
    return role == E::NO_ROLE || rig.loginAs(role);
}

Core::FilterReturn filter(OperationRig& rig)
{
    return Operations::WriteSetEncryptionPasswords().pFilter()->applyImpl(rig.controller->getDevicePtr());
}

TEST(EncryptionPasswordsFilter, StepsByWhoIsLoggedIn)
{
    using Prepare = std::function<void(OperationRig&)>;
    struct Case {
        const char* what;
        Prepare prepare;
        E::eRole loggedIn;
        const char* reason;
    };
    // With nobody logged in, a password attribute that is absent works like one saying FALSE: the
    // operation is available. For a user who lacks the right and is also idle, the privilege is
    // named before the time-out, while an idle crypto officer with the right gets the time-out.
    const Case cases[] = {
        {"a first crypto-officer password needs no login", factoryFresh, E::NO_ROLE, "available"},
        {"a password set and nobody logged in", [](OperationRig&) {}, E::NO_ROLE,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"},
        {"the password attribute absent and nobody logged in", [](OperationRig& r) { r.drops(PasswordSet); },
         E::NO_ROLE, "available"},
        {"the crypto officer", [](OperationRig&) {}, E::CRYPTO_OFFICER, "available"},
        {"the crypto officer without the right to change its password",
         [](OperationRig& r) {
             std::vector<Engine::Role> roles = Engine::defaultRoles();
             // Clears the one right and keeps the others, so the refusal can be traced to this bit
             // alone.
             roles.at(0).caps &= ~E::CAN_CHANGE_CRYPTO_PASSWORD;
             r.engine->setRoles(roles);
         },
         E::CRYPTO_OFFICER, PrivilegeReason},
        {"the user without the right", [](OperationRig&) {}, E::USER, PrivilegeReason},
        {"the user with the right", userMayChangeItsPassword, E::USER, "available"},
        {"a crypto-officer login idle 1200 s", [](OperationRig& r) { r.idle(1200); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"an idle user without the right: the privilege decides", [](OperationRig& r) { r.idle(1200); }, E::USER,
         PrivilegeReason},
        {"one-button mode",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
        {"not supported", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        // The login precedes the preparation, so that idle() ages it and a role table changed
        // afterwards is what the filter judges it by.
        ASSERT_TRUE(logIn(rig, c.loggedIn));
        c.prepare(rig);
        const Core::FilterReturn result = filter(rig);
        EXPECT_EQ(c.reason, reasonOf(result));
        if (std::string(c.reason) == PrivilegeReason) {
            EXPECT_EQ("Logout and then log back in as the CRYPTO user", result.getValueFor("ATTR_NAME_FIX_ADVICE"));
        }
    }
}

TEST(EncryptionPasswords, RefusesBeforeSendingAnything)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        Attributes arguments;
        const char* status;
        const char* argument; // the argument named, or the failure reason
    };
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const char* Invalid = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD";
    // Each bad password breaks one rule and keeps the rest: "Ab#4567" has 7 characters, one below
    // the minimum, and "Ab#45678901234567" has 17, one above the maximum. With nothing given, the
    // missing role is not mentioned, so the new password is asked for first.
    const Case cases[] = {
        {"nothing given: only the new password is named", E::CRYPTO_OFFICER, {}, Missing, NewPassword},
        {"7 characters", E::CRYPTO_OFFICER, {{NewPassword, "Ab#4567"}, {RoleToChange, ChangeCrypto}}, Failure, Invalid},
        {"17 characters", E::CRYPTO_OFFICER, {{NewPassword, "Ab#45678901234567"}, {RoleToChange, ChangeCrypto}}, Failure,
         Invalid},
        {"no digit", E::CRYPTO_OFFICER, {{NewPassword, "Abcdef#gh"}, {RoleToChange, ChangeCrypto}}, Failure, Invalid},
        {"no special character", E::CRYPTO_OFFICER, {{NewPassword, "Abcdef12"}, {RoleToChange, ChangeCrypto}}, Failure,
         Invalid},
        {"a space", E::CRYPTO_OFFICER, {{NewPassword, "Abc def#12"}, {RoleToChange, ChangeCrypto}}, Failure, Invalid},
        {"all lower case", E::CRYPTO_OFFICER, {{NewPassword, "abcdef#12"}, {RoleToChange, ChangeCrypto}}, Failure,
         Invalid},
        {"the crypto officer names no role", E::CRYPTO_OFFICER, {{NewPassword, Fresh}}, Missing, RoleToChange},
        {"nobody logged in names no role", E::NO_ROLE, {{NewPassword, Fresh}}, Missing, RoleToChange},
        {"a role text of neither role", E::CRYPTO_OFFICER, {{NewPassword, Fresh}, {RoleToChange, "ATTR_VALUE_ENCRYPTION_MYROLE_USER"}},
         Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT"},
        {"the user naming a role text of neither role", E::USER, {{NewPassword, Fresh}, {RoleToChange, "USER"}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT"},
        {"nobody logged in on a controller with a password", E::NO_ROLE,
         {{NewPassword, Fresh}, {RoleToChange, ChangeCrypto}}, Failure, TimeoutFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        ASSERT_TRUE(logIn(rig, c.loggedIn));
        // Removes the password check the login has sent, so that the count of 0 below covers the
        // operation alone.
        rig.engine->clearSets();
        Operations::WriteSetEncryptionPasswords operation;
        setArguments(operation, c.arguments);
        const Core::OperationReturn result = operation.visit(*rig.controller);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        // A missing argument is reported by its name and any other refusal here by its reason, so
        // the status chooses which attribute is compared.
        EXPECT_EQ(c.argument, result.getValueFor(std::string(c.status) == Missing ? ArgumentName : FailureReason));
        EXPECT_EQ(0u, rig.setCount());
        // A refused change must neither end the login nor start one.
        EXPECT_EQ(c.loggedIn, Encryption(*rig.controller).GetCurrentRole());
        EncryptionSecretTest::argumentsHoldNoText(operation, Fresh);
        // The password argument is gone from the operation even after a refusal. This also covers
        // the rows with a bad password, whose text the check above does not look for.
        EXPECT_FALSE(operation.hasArgument(NewPassword));
    }
}

TEST(EncryptionPasswords, SendsTheActingAndTargetRolesAndLogsInAgainAfterOwnChange)
{
    using Prepare = std::function<void(OperationRig&)>;
    struct Case {
        const char* what;
        Prepare prepare;
        E::eRole loggedIn;
        Attributes arguments;
        uint32_t myRole;
        const char* myPassword;
        uint32_t roleToChange;
        size_t verifies;           // the new login, when one follows
        E::eRole afterRole;        // who is logged in after
        const char* afterPassword; // with which password
        int changedRole;           // whose password the controller now holds as new
    };
    // Role numbers in the request are 0 for the crypto officer and 1 for the user. A check follows
    // when the target is the acting role, and also for the first password with nobody logged in,
    // where the acting role is sent as 0 with an empty password.
    const Case cases[] = {
        {"the crypto officer its own", [](OperationRig&) {}, E::CRYPTO_OFFICER, {{NewPassword, Fresh}, {RoleToChange, ChangeCrypto}},
         0, CryptoPassword, 0, 1, E::CRYPTO_OFFICER, Fresh, Engine::CryptoOfficer},
        {"the crypto officer the user's", [](OperationRig&) {}, E::CRYPTO_OFFICER,
         {{NewPassword, Fresh}, {RoleToChange, ChangeUser}}, 0, CryptoPassword, 1, 0, E::CRYPTO_OFFICER, CryptoPassword,
         Engine::User},
        {"the user its own, no role needed", userMayChangeItsPassword, E::USER, {{NewPassword, Fresh}}, 1, UserPassword, 1,
         1, E::USER, Fresh, Engine::User},
        {"the user naming the crypto officer: the controller decides, no new login", userMayChangeItsPassword, E::USER,
         {{NewPassword, Fresh}, {RoleToChange, ChangeCrypto}}, 1, UserPassword, 0, 0, E::USER, UserPassword,
         Engine::CryptoOfficer},
        {"the first crypto-officer password, nobody logged in", factoryFresh, E::NO_ROLE,
         {{NewPassword, Fresh}, {RoleToChange, ChangeCrypto}}, 0, "", 0, 1, E::CRYPTO_OFFICER, Fresh,
         Engine::CryptoOfficer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        // The role table or the factory state has to be in place before the login, which then runs
        // against it.
        c.prepare(rig);
        ASSERT_TRUE(logIn(rig, c.loggedIn));
        rig.engine->clearSets();
        Operations::WriteSetEncryptionPasswords operation;
        setArguments(operation, c.arguments);
        const Core::OperationReturn result = operation.visit(*rig.controller);
        ASSERT_TRUE(result) << result.getValueFor(FailureReason);
        // A successful return carries a single attribute, so nothing about the password or the
        // roles is added to it.
        EXPECT_EQ(std::distance(result.beginAttribute(), result.endAttribute()), 1);

        const auto sent = rig.engine->sets(SetPassword);
        ASSERT_EQ(1u, sent.size());
        // Layout of the request: acting role at byte 0, its present password in bytes 4 to 19,
        // target role at byte 20 and the new password in bytes 24 to 39.
        EXPECT_EQ(c.myRole, Sim::le32At(sent[0].data, 0));
        EXPECT_EQ(c.myPassword, Sim::textAt(sent[0].data, 4, 16));
        EXPECT_EQ(c.roleToChange, Sim::le32At(sent[0].data, 20));
        EXPECT_EQ(Fresh, Sim::textAt(sent[0].data, 24, 16));
        // After a role changed its own password the stored one no longer fits the controller, so a
        // new login has to follow. Changing another role's password leaves the stored one valid
        // and needs none.
        EXPECT_EQ(c.verifies, rig.engine->sets(Verify).size());
        // Reads the engine's own record, which shows that the change took effect there and was not
        // just sent.
        EXPECT_EQ(Fresh, rig.engine->password(c.changedRole));

        Encryption encryption(*rig.controller);
        EXPECT_EQ(c.afterRole, encryption.GetCurrentRole());
        // The login keeps the password that later requests will send. It must be the new one after
        // an own change and the old one when another role's password was changed.
        EXPECT_EQ(c.afterPassword, encryption.GetPassword(c.afterRole));
        // Neither the return, the controller's attributes nor the operation's arguments may still
        // contain the new password. The login state above is where it is meant to be kept.
        EncryptionSecretTest::holdsNoText(result, Fresh);
        EncryptionSecretTest::holdsNoText(*rig.controller, Fresh);
        EncryptionSecretTest::argumentsHoldNoText(operation, Fresh);
    }
}

TEST(EncryptionPasswords, ARefusedRequestKeepsItsStatusAndTheLoginAndRefreshesIt)
{
    OperationRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // 1000 s is still within the time-out, so the visit accepts the login and sends the request.
    rig.idle(1000);
    rig.engine->refuseSubCommand(SetPassword);
    rig.engine->clearSets();
    Operations::WriteSetEncryptionPasswords operation;
    setArguments(operation, {{NewPassword, Fresh}, {RoleToChange, ChangeCrypto}});
    const Core::OperationReturn result = operation.visit(*rig.controller);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    // No new login may follow a refused change: the controller still has the old password, and a
    // check with the new one would fail.
    EXPECT_EQ(0u, rig.engine->sets(Verify).size());
    EXPECT_EQ(CryptoPassword, rig.engine->password(Engine::CryptoOfficer));
    Encryption encryption(*rig.controller);
    // The login must go on with the old password, matching what the engine kept.
    EXPECT_EQ(CryptoPassword, encryption.GetPassword(E::CRYPTO_OFFICER));
    rig.idle(1000); // 2000 s after the login, 1000 s after the refused request
    // The other tests count a login idle for 1200 s as expired. Passing here at 2000 s after the
    // login shows that the refused request started the time anew.
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
}

TEST(EncryptionPasswordsCapability, ShapesByLoginState)
{
    using EncryptionCapabilityTest::shapeOf;
    using Prepare = std::function<void(OperationRig&)>;
    // The lines each row ends with: a new password of free text, 8 to 16 characters long, the same
    // limits the visit enforces.
    const std::vector<std::string> password = {"ATTR_NAME_NEW_PASSWORD open max=16 min=8", "  = "};
    const std::string roleClass = "ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE closed";
    struct Case {
        const char* what;
        Prepare prepare;
        E::eRole loggedIn;
        std::vector<std::string> roles;
    };
    // The user is offered as a target when the crypto officer is logged in and the password
    // attribute is present; without the attribute, the crypto officer's own password is the one
    // choice. A logged-in user gets no role class, since the visit needs no role from it.
    const Case cases[] = {
        {"factory, nobody logged in", factoryFresh, E::NO_ROLE, {roleClass, "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO *"}},
        {"the crypto officer", [](OperationRig&) {}, E::CRYPTO_OFFICER,
         {roleClass, "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO * !", "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER"}},
        {"an expired crypto-officer login still counts", [](OperationRig& r) { r.idle(1200); }, E::CRYPTO_OFFICER,
         {roleClass, "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO * !", "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER"}},
        {"the crypto officer, password attribute absent", [](OperationRig& r) { r.drops(PasswordSet); },
         E::CRYPTO_OFFICER, {roleClass, "  = ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO * !"}},
        {"the user: only the new password", [](OperationRig&) {}, E::USER, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        c.prepare(rig);
        ASSERT_TRUE(logIn(rig, c.loggedIn));
        std::vector<std::string> expected = c.roles;
        // The shape is compared in order, so the role class has to come before the new password.
        // For the user the list is empty and the password lines stand alone.
        expected.insert(expected.end(), password.begin(), password.end());
        EXPECT_EQ(expected,
                  shapeOf(Operations::WriteSetEncryptionPasswords().getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
