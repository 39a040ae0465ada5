// The manual encryption setup: the filter's steps, a first setup from the
// factory and its return to factory mode after any failure, the closed
// settings (an unknown text refused before anything is sent), turning off
// with encrypted drives, the key name required, the key manager's state,
// the remote key not confirmed, the self-test reason, a request without
// arguments, and that the password and key name stay out of the return
// and the arguments.
#include "core/filters/Filter.h"
#include "tests/operations/encryption/keys/ModeSetupRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ModeSetupTest;

constexpr const char* Retrieval = "ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS";
constexpr const char* Connection = "ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS";
constexpr const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
constexpr const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
constexpr const char* Failure = "ATTR_VALUE_STATUS_FAILURE";

using Prepare = std::function<void(ModeRig&)>;

// Does nothing, because a new ModeRig already stands for a controller fresh from the factory.
// FactorySub, in the expected lists below, is the reset sub-command.
const Prepare Factory = [](ModeRig&) {};
// A controller set up before, with encryption on, local keys and the crypto officer logged in.
const Prepare Configured = [](ModeRig& r) { r.configured(); };

TEST(EncryptionModeFilter, TheFirstFailingStepDecides)
{
    struct Case {
        const char* what;
        Prepare prepare;
        const char* reason;
        // Tells whether the refusal must also carry a comment attribute. The login and
        // transformation refusals come without one; the rights, lock, one-button and support
        // refusals have one.
        bool comment;
    };
    const Case cases[] = {
        {"a first setup needs no login", Factory, "available", false},
        {"the crypto officer logged in", Configured, "available", false},
        {"set up and nobody logged in",
         [](ModeRig& r) {
             r.configured();
             r.engine->clearSets();
             // Only the login is dropped and the controller stays set up. That is what separates
             // this case from the first one, where no login is asked for.
             Encryption(*r.controller).Logout();
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", false},
        {"a login idle 1200 s",
         [](ModeRig& r) {
             r.configured();
             r.idle(1200);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", false},
        {"the user may not set the mode",
         [](ModeRig& r) {
             r.configured();
             // The crypto officer has to go first, as configured() logged that role in. The user
             // then gets a password on the engine and logs in with it.
             Encryption(*r.controller).Logout();
             r.engine->setPassword(Engine::User, EncryptionTest::UserPassword);
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason, true},
        {"an encode waiting, no login needed before a first setup",
         [](ModeRig& r) {
             // The controller is still fresh, so this shows that a transformation is looked for
             // even where the login steps are passed over.
             UnitRig::set(r.lds.at(2), {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING",
                                         "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", false},
        {"a re-key running",
         [](ModeRig& r) {
             r.configured();
             UnitRig::set(r.lds.at(3), {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING",
                                         "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", false},
        {"encrypted drives play no part",
         [](ModeRig& r) {
             r.configured();
             // Encrypted drives do not close the operation as a whole. Only turning encryption off
             // is refused because of them, and the visit decides that from the arguments.
             r.encrypt({0, 3});
         },
         "available", false},
        {"locked for want of the boot password",
         [](ModeRig& r) {
             // The controller has not been set up and nobody is logged in, yet the lock is what
             // gets reported.
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", true},
        {"one-button mode",
         [](ModeRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", true},
        {"not supported", [](ModeRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeRig rig;
        c.prepare(rig);
        const Core::FilterReturn result = rig.mode.pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, reasonOf(result));
        // Both ways round are checked: a comment that is expected must be there, and one that is
        // not expected must be absent.
        EXPECT_EQ(c.comment, result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

// One request and everything it may leave behind: the return, the traffic to the engine and the
// login state. Both tables below are run through check().
struct ManualCase {
    const char* what;
    Prepare prepare;
    Attributes arguments;
    const char* status;
    // The status decides how this is read: for a missing or invalid argument it is compared with
    // the argument's name, otherwise with the failure reason.
    const char* named;           // the argument named, or the failure reason ("" for none)
    std::vector<uint32_t> sets;  // every sub-command sent, in order
    // Compared only if a set-mode was recorded; rows that send none carry 0, which is not looked
    // at.
    uint32_t modeWord;           // the set-mode action, when one was sent
    bool loggedIn;               // after the request
};

// Runs one row on its own rig, so the rows may stand in any order.
void check(const ManualCase& c)
{
    SCOPED_TRACE(c.what);
    // Off for these rows, so that an encrypted drive still blocks turning encryption off. The case
    // with the support on has its own test further down.
    OfflineSupport offline(false);
    ModeRig rig;
    c.prepare(rig);
    const Core::OperationReturn result = rig.performMode(c.arguments);
    EXPECT_EQ(c.status, result.getValueFor(Status));
    // The status is a C string, so it is wrapped in std::string to compare the text and not the
    // pointers.
    if (std::string(c.status) == Missing || std::string(c.status) == Invalid)
        EXPECT_EQ(c.named, result.getValueFor(ArgumentName));
    else
        EXPECT_EQ(c.named, result.getValueFor(FailureReason));
    // Password checks are part of this list, so the new login after a password change is checked
    // as well. What configured() sent while preparing is not in it.
    EXPECT_EQ(c.sets, rig.allSets());
    if (!rig.engine->sets(SetModeSub).empty()) {
        // The action word lies at byte 20 of the data. Encryption on is 0x1, local keys 0x2 and
        // plaintext volumes 0x4, so all three together give 0x7.
        EXPECT_EQ(c.modeWord, Sim::le32At(rig.engine->sets(SetModeSub).front().data, 20));
    }
    EXPECT_EQ(c.loggedIn, rig.loggedIn());
    // Applied to failed requests too, since an early return must not leave the secrets in the
    // arguments either.
    for (const char* secret : {NewCryptoPassword, LocalKeyName}) {
        EncryptionSecretTest::holdsNoText(result, secret);
        EncryptionSecretTest::argumentsHoldNoText(rig.mode, secret);
    }
}

TEST(EncryptionModeManual, AFirstSetupFromTheFactoryAndItsReturnToFactoryMode)
{
    const char* Success = "ATTR_VALUE_STATUS_SUCCESS";
    const Attributes full = {{NewPassword, NewCryptoPassword}, {Enabled, On}, {Standalone, LocalKeys}, {KekName, LocalKeyName}};
    // From the factory state, a failure after the closed settings have been read ends with
    // FactorySub, even where no password was accepted yet. An unknown text is refused earlier and
    // sends nothing, not even the reset. The word follows from what was given: on with local keys
    // is 0x1 + 0x2 = 0x3, and on alone is 0x1.
    const ManualCase cases[] = {
        {"everything given", Factory, full, Success, "", {SetPasswordSub, VerifyPassword, SetLocalKey, SetModeSub}, 0x3,
         true},
        {"with plaintext volumes, the setup type MANUAL", Factory,
         {{SetupType, Manual}, {NewPassword, NewCryptoPassword}, {Enabled, On}, {Standalone, LocalKeys},
          {KekName, LocalKeyName}, {Mixed, MixedOn}},
         Success, "", {SetPasswordSub, VerifyPassword, SetLocalKey, SetModeSub}, 0x7, true},
        {"no password", Factory, {{Enabled, On}}, Missing, NewPassword, {FactorySub}, 0, false},
        {"a password of 17 characters", Factory, {{NewPassword, "New#Crypto42abcde"}, {Enabled, On}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", {FactorySub}, 0, false},
        {"a password without a special character", Factory, {{NewPassword, "NewCrypto42"}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", {FactorySub}, 0, false},
        {"local keys without a key name", Factory, {{NewPassword, NewCryptoPassword}, {Enabled, On}, {Standalone, LocalKeys}},
         Missing, KekName, {SetPasswordSub, VerifyPassword, FactorySub}, 0, false},
        {"local keys with an empty key name", Factory,
         {{NewPassword, NewCryptoPassword}, {Enabled, On}, {Standalone, LocalKeys}, {KekName, ""}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEYNAME_SIZE", {SetPasswordSub, VerifyPassword, FactorySub}, 0, false},
        {"the key mode left alone needs no key name", Factory, {{NewPassword, NewCryptoPassword}, {Enabled, On}}, Success,
         "", {SetPasswordSub, VerifyPassword, SetModeSub}, 0x1, true},
        {"the mode refused", [](ModeRig& r) { r.engine->refuseSubCommand(SetModeSub); }, full, Failure, "",
         {SetPasswordSub, VerifyPassword, SetLocalKey, SetModeSub, FactorySub}, 0x3, false},
        // An unknown text would turn encryption off past every test.
        {"an unknown encryption text sends nothing", Factory,
         {{NewPassword, NewCryptoPassword}, {Enabled, "ATTR_VALUE_ENCRYPTION_ENABLED_NO"}}, Invalid, Enabled, {}, 0,
         false},
    };
    for (const ManualCase& c : cases)
        check(c);
}

// None of the failures here sends the factory reset: the controller was in use before, and a reset
// would cost it its working password. The login survives each of them too.
TEST(EncryptionModeManual, LaterRequestsOnAControllerSetUpBefore)
{
    const char* Success = "ATTR_VALUE_STATUS_SUCCESS";
    const Prepare encrypted = [](ModeRig& r) {
        r.configured();
        r.encrypt({2});
    };
    // Retrieval and connection are two separate conditions, and both have to be good before the
    // remote key name is sent.
    const Prepare remoteReady = [](ModeRig& r) {
        r.configured();
        r.says({{Retrieval, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"},
                {Connection, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT"}});
    };
    // Moves a controller from local to remote keys, so on success the mode word loses 0x2 and goes
    // from 0x3 to 0x1.
    const Attributes toRemote = {{Enabled, On}, {Standalone, RemoteKeys}, {KekName, "Remote-1"}};
    // A setting left out of the request keeps its present value. With encryption on, local keys
    // and plaintext volumes, an empty request therefore writes 0x7 again, and a key name alone
    // sends the name followed by the unchanged mode 0x3.
    const ManualCase cases[] = {
        {"no arguments repeats the present mode",
         [](ModeRig& r) { r.configured(StatusOn | StatusLocal | StatusPlaintext); }, {}, Success, "", {SetModeSub}, 0x7,
         true},
        {"a setup type in another case runs the manual path", Configured, {{SetupType, "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_auto"}},
         Success, "", {SetModeSub}, 0x3, true},
        {"a key name alone is set", Configured, {{KekName, LocalKeyName}}, Success, "", {SetLocalKey, SetModeSub}, 0x3, true},
        {"turning off with an encrypted drive", encrypted, {{Enabled, Off}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_OFFLINE", {}, 0, true},
        {"a new password logs in again with it", Configured, {{NewPassword, NewCryptoPassword}}, Success, "",
         {SetPasswordSub, VerifyPassword, SetModeSub}, 0x3, true},
        {"an unknown key-mode text sends nothing", Configured, {{Standalone, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_NO"}},
         Invalid, Standalone, {}, 0, true},
        {"an unknown plaintext text sends nothing", Configured, {{Mixed, "TRUE"}}, Invalid, Mixed, {}, 0, true},
        {"the key manager's retrieval not valid", Configured, toRemote, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID", {}, 0, true},
        {"the key manager not configured",
         [](ModeRig& r) {
             r.configured();
             // Retrieval is made valid so that its check passes and the connection status is what
             // stops the request.
             r.says({{Retrieval, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"},
                     {Connection, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED"}});
         },
         toRemote, Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NOT_CONFIGURED", {}, 0, true},
        {"the remote key not found",
         [&](ModeRig& r) {
             remoteReady(r);
             // The name has already been sent when the engine reports that the key was not found.
             // The request stops there, and the mode is never switched to a key the controller
             // does not have.
             r.engine->scriptKeyStatus({{4, 0, 0}});
         },
         toRemote, Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND", {SetRemoteKey}, 0, true},
        {"the remote key confirmed",
         [&](ModeRig& r) {
             remoteReady(r);
             // Two states are scripted, and the request must get past the first one to the
             // confirmation in the second. Only then does the mode follow.
             r.engine->scriptKeyStatus({{0, 0, 0}, {3, 0, 3}});
         },
         toRemote, Success, "", {SetRemoteKey, SetModeSub}, 0x1, true},
        {"the self-test failed",
         [](ModeRig& r) {
             r.configured();
             // The mode itself is sent as usual with 0x3. The failure is found afterwards, so the
             // set is on record although the request fails.
             r.engine->failSelfTest();
         },
         {{Enabled, On}}, Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED", {SetModeSub}, 0x3,
         true},
    };
    for (const ManualCase& c : cases)
        check(c);
}

TEST(EncryptionModeManual, OfflineSupportAllowsTurningOffWithEncryptedDrives)
{
    ModeRig rig;
    rig.configured();
    rig.encrypt({2});
    // With the support on, the encrypted drive from the line above no longer blocks the request
    // that the table refuses as NOT_OFFLINE.
    OfflineSupport offline(true);
    ASSERT_TRUE(rig.performMode({{Enabled, Off}}));
    // Only 0x2 is left: the encryption bit is gone, and the local key mode is carried over because
    // the request did not name it.
    EXPECT_EQ(0x2u, Sim::le32At(rig.engine->sets(SetModeSub).front().data, 20));
}

TEST(EncryptionModeManual, AFirstSetupLeavesTheCryptoOfficerLoggedInWithTheNewPassword)
{
    ModeRig rig;
    ASSERT_TRUE(rig.performMode({{NewPassword, NewCryptoPassword}, {Enabled, On}, {Standalone, LocalKeys},
                                 {KekName, LocalKeyName}}));
    // The engine and the login table are checked separately. If the table kept another password
    // than the engine, later requests under this login would be refused.
    EXPECT_EQ(NewCryptoPassword, rig.engine->password(Engine::CryptoOfficer));
    EXPECT_EQ(LocalKeyName, rig.engine->localKekName());
    EXPECT_EQ(NewCryptoPassword, Encryption(*rig.controller).GetPassword(E::CRYPTO_OFFICER));
    // The key name and mode went with the new login.
    for (uint32_t sub : {SetLocalKey, SetModeSub})
        EXPECT_EQ(NewCryptoPassword, Sim::textAt(rig.engine->sets(sub).front().data, 0, 16));
    // The controller's published login status has to follow as well, not just the table behind it.
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", rig.status());
}

} // namespace
