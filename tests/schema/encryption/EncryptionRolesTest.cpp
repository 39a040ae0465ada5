// The role table and the rights it grants, and the commands for passwords,
// role rights, recovery, the boot password, the firmware lock and the
// return to the factory state, over the simulated controller's engine.
#include "schema/encryption/Encryption.h"

#include "tests/schema/EncryptionRig.h"

#include <gtest/gtest.h>

namespace {

using namespace EncryptionTest;
using Role = Sim::BmicEncryption::Role;
using E = Encryption;

// Runs a table of cases, each a login, a role table and a capability mask, and compares CanDo with
// the expected grant. Together they fix the order of the decision: no capability passes at once, a
// login is judged by its own entry, and without one the third entry decides.
TEST(EncryptionRoles, CanDoFromTheControllersRoleTable)
{
    struct Case {
        const char* what;
        std::vector<Role> roles; // empty: the table cannot be read
        E::eRole loggedIn;
        unsigned int capability;
        bool granted;
    };
    // In these cases 0x40 is the bit CAN_SET_REKEY asks for and 0x10 the one CAN_SET_MODE asks
    // for, so the crypto officer may rekey, the user may set the mode, and entry 2 grants nobody
    // either.
    const std::vector<Role> plain = {{0, "Crypto", 0x40}, {1, "User", 0x10}, {2, "Nobody", 0}};
    // For nobody, CAN_SET_PASSWORD alone passes even with entry 2 at 0, but combined with another
    // bit it loses that exception and entry 2 is consulted; there one matching bit is enough, as
    // 0x10 against the two-bit mask shows. For a login, the entry at its position must also carry
    // its number: entry 0 numbered 5 holds 0x40 and still grants the crypto officer nothing.
    const Case cases[] = {
        {"nobody: no capability", plain, E::NO_ROLE, E::NO_CAPABILITY, true},
        {"nobody: set password always", plain, E::NO_ROLE, E::CAN_SET_PASSWORD, true},
        {"nobody: two bits follow entry 2", plain, E::NO_ROLE, E::CAN_SET_PASSWORD | E::CAN_SET_MODE, false},
        {"nobody: entry 2 grants one of two bits", {{0, "Crypto", 0}, {1, "User", 0}, {2, "Nobody", 0x10}},
         E::NO_ROLE, E::CAN_SET_PASSWORD | E::CAN_SET_MODE, true},
        {"nobody: entry 2 grants", {{0, "Crypto", 0}, {1, "User", 0}, {2, "Nobody", 0x40}}, E::NO_ROLE,
         E::CAN_SET_REKEY, true},
        {"unreadable table: no capability still passes", {}, E::NO_ROLE, E::NO_CAPABILITY, true},
        {"unreadable table: set password refused", {}, E::NO_ROLE, E::CAN_SET_PASSWORD, false},
        {"crypto officer granted", plain, E::CRYPTO_OFFICER, E::CAN_SET_REKEY, true},
        {"crypto officer: not the user's bit", plain, E::CRYPTO_OFFICER, E::CAN_SET_MODE, false},
        {"crypto officer: set password by the table", plain, E::CRYPTO_OFFICER, E::CAN_SET_PASSWORD, false},
        {"crypto officer: entry 0 numbered 5", {{5, "Crypto", 0x40}, {1, "User", 0x10}, {2, "Nobody", 0}},
         E::CRYPTO_OFFICER, E::CAN_SET_REKEY, false},
        {"user granted", plain, E::USER, E::CAN_SET_MODE, true},
        {"user: not the crypto officer's bit", plain, E::USER, E::CAN_SET_REKEY, false},
        {"user: entry 1 numbered 0", {{0, "Crypto", 0x10}, {0, "User", 0x10}, {2, "Nobody", 0}}, E::USER,
         E::CAN_SET_MODE, false},
        {"unreadable table: crypto officer refused", {}, E::CRYPTO_OFFICER, E::CAN_SET_REKEY, false},
    };
    // A new rig for each case keeps a login, a fault or a replaced table from reaching the next
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        // The login is made before the table is replaced or made unreadable, so the case changes
        // what CanDo reads and not whether the login succeeds.
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        if (c.roles.empty()) {
            // The fault has to last, because a case with a login may put the question twice. It is
            // limited to sub-command 2, the one that returns the role table.
            rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                                               Sim::BmicController::Any, 2);
        } else {
            rig.engine->setRoles(c.roles);
        }
        Encryption encryption(*rig.controller);
        EXPECT_EQ(encryption.CanDo(c.capability), c.granted);
        // The role asked for by name answers by its own entry alone.
        if (c.loggedIn != E::NO_ROLE && c.capability != E::CAN_SET_PASSWORD) {
            EXPECT_EQ(encryption.CanDo(c.capability, c.loggedIn), c.granted);
        }
    }
    // Naming NO_ROLE explicitly, with nobody logged in, gives no rekey right.
    EncryptionRig rig;
    EXPECT_FALSE(Encryption(*rig.controller).CanDo(E::CAN_SET_REKEY, E::NO_ROLE));
}

// A login idle past its time-out grants nothing of its role: every right
// of the role table is refused to it as to nobody, while the role itself
// still has it and the same login a second younger has it too. What the
// table grants nobody stays granted.
TEST(EncryptionRoles, ALoginIdlePastItsTimeOutGrantsNothing)
{
    // CAN_SET_PASSWORD is left out on purpose of the check: it stays granted after the time-out,
    // as the end of this test shows. The last entry is a two-bit mask, so combined rights are
    // covered too.
    const unsigned int bits[] = {
        E::CAN_SET_TIME,
        E::CAN_SET_IKEK,
        E::CAN_SET_SERVER,
        E::CAN_SET_MODE,
        E::CAN_SET_LOCAL_KEK_CACHE,
        E::CAN_SET_REKEY,
        E::CAN_SET_FWLOCK,
        E::CAN_SET_FACTORYMODE,
        E::CAN_SET_LOCAL_KEY_PARAMS,
        E::CAN_VERIFY_PASSWORD,
        E::CAN_SET_RECOVERY_PARAMS,
        E::CAN_CHECK_RECOVERY_PARAMS,
        E::CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD,
        E::CAN_SUSPEND_RESUME_BOOT_PASSWORD,
        E::CAN_IMPORT_KEK,
        E::CAN_REMOVE_BOOT_PASSWORD,
        E::CAN_GET_PASSWORD_STATUS,
        E::CAN_DELEGATE_SERVICE,
        E::CAN_CHANGE_CRYPTO_PASSWORD,
        E::CAN_CHANGE_USER_PASSWORD,
        E::CAN_RESTORE_DEFAULTS,
        E::CAN_SET_LOCAL_MASTER_KEY_NAME,
        E::CAN_SET_DRIVE_FEATURES,
        E::CAN_SET_SERVER | E::CAN_SET_MODE,
    };
    for (E::eRole role : {E::CRYPTO_OFFICER, E::USER}) {
        for (unsigned int bit : bits) {
            SCOPED_TRACE((role == E::USER ? "user, bits " : "crypto officer, bits ") + std::to_string(bit));
            EncryptionRig rig;
            // Both roles hold every bit listed above and nobody holds none, so a refusal after the
            // time-out can come only from falling back to nobody's entry.
            rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0xFFFFFF}, {2, "Nobody", 0}});
            ASSERT_TRUE(rig.loginAs(role));
            Encryption encryption(*rig.controller);
            // The limit is 1200 seconds: at 1199 the right is there, and one second more removes
            // it. This also needs CanDo not to refresh the login, or the single second that
            // follows would not reach the limit.
            rig.idle(1199);
            EXPECT_TRUE(encryption.CanDo(bit)) << "live";
            rig.idle(1);
            EXPECT_FALSE(encryption.CanDo(bit)) << "idle 1200 s";
            EXPECT_EQ(rig.status(), "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT");
            // The held login, the role asked for by name and IsLoggedIn all disregard the idle
            // time. Code that must respect the time-out has to use CanDo without a role.
            EXPECT_TRUE(encryption.HeldLoginCanDo(bit));
            EXPECT_TRUE(encryption.CanDo(bit, role));
            EXPECT_TRUE(encryption.IsLoggedIn(role)) << "the login is still held";
        }
    }
    EncryptionRig rig;
    // The user's entry is 0 here, so a granted CAN_SET_SERVER can come only from nobody's entry.
    // CAN_SET_MODE is in neither of the two and is refused, although the crypto officer has it.
    rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0}, {2, "Nobody", E::CAN_SET_SERVER}});
    ASSERT_TRUE(rig.loginAs(E::USER));
    rig.idle(1200);
    Encryption encryption(*rig.controller);
    EXPECT_TRUE(encryption.CanDo(E::CAN_SET_SERVER)) << "nobody's right";
    EXPECT_TRUE(encryption.CanDo(E::CAN_SET_PASSWORD)) << "as for nobody";
    EXPECT_FALSE(encryption.CanDo(E::CAN_SET_MODE));
}

TEST(EncryptionRoles, UserEntriesAndTheirFallbacks)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    // The third entry sits at index 2 but is numbered 7, which shows that GetUserID returns the
    // number stored in the entry and not its position.
    rig.engine->setRoles({{0, "Crypto", 0x40}, {1, "FifteenByteName", 0x10}, {7, "Guest", 0x8}});
    EXPECT_EQ(encryption.GetUserCount(), 3u);
    EXPECT_STREQ(encryption.GetUserRole(0), "Crypto");
    EXPECT_STREQ(encryption.GetUserRole(1), "FifteenByteName"); // whole and terminated
    EXPECT_EQ(encryption.GetUserID(2), 7);
    EXPECT_EQ(encryption.GetUserCapability(2), 0x8u);
    EXPECT_STREQ(encryption.GetUserRole(3), ""); // past the count
    // An index past the count gives -1 and no capabilities, so a caller sees a value that matches
    // no entry instead of stale data.
    EXPECT_EQ(encryption.GetUserID(3), -1);
    EXPECT_EQ(encryption.GetUserCapability(3), 0u);

    // A count past ten still reads no entry past the tenth.
    std::vector<uint8_t> table = rig.engine->roleTable();
    // The count is a little-endian 32-bit value at the start of the table. With 12 in it, index 10
    // is below the count, so only the bound of ten entries can turn it away; GetUserCount itself
    // still reports the 12 unchanged.
    Sim::putLe32(table, 0, 12);
    rig.engine->setSense(2, table);
    EXPECT_EQ(encryption.GetUserCount(), 12u);
    EXPECT_STREQ(encryption.GetUserRole(10), "");
    EXPECT_EQ(encryption.GetUserID(10), -1);

    // A table that cannot be read.
    rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0));
    // The count falls back to 2 when the read fails, yet index 0 answers with the empty name, -1
    // and 0. A loop up to GetUserCount therefore runs twice over blank entries and must cope with
    // them.
    EXPECT_EQ(encryption.GetUserCount(), 2u);
    EXPECT_STREQ(encryption.GetUserRole(0), "");
    EXPECT_EQ(encryption.GetUserID(0), -1);
    EXPECT_EQ(encryption.GetUserCapability(0), 0u);
    EXPECT_EQ(encryption.GetRecoveryQuestion(), "");
}

TEST(EncryptionRoles, CapabilityAttributeNames)
{
    EXPECT_STREQ(E::CapabilityAttribute(E::CAN_SET_TIME), "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME");
    EXPECT_STREQ(E::CapabilityAttribute(E::CAN_SET_MODE), "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_MODE");
    EXPECT_STREQ(E::CapabilityAttribute(E::CAN_SET_LOCAL_MASTER_KEY_NAME),
                 "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_LOCAL_MASTER_KEY_NAME");
    // The drive features bit, the empty mask and a mask of two bits have no attribute name. The
    // result is then a null pointer, which a caller has to test before using it as text.
    EXPECT_EQ(E::CapabilityAttribute(E::CAN_SET_DRIVE_FEATURES), nullptr);
    EXPECT_EQ(E::CapabilityAttribute(E::NO_CAPABILITY), nullptr);
    EXPECT_EQ(E::CapabilityAttribute(E::CAN_SET_MODE | E::CAN_SET_REKEY), nullptr);
}

TEST(EncryptionRoles, ANewPasswordThenALoginWithIt)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    std::string fresh = "NewUser#99";
    Core::OperationReturn result;
    // The first role authorises the change with its held password, the second is the one whose
    // password changes, and the flag asks for a login with the new password afterwards.
    encryption.SetPassword(E::CRYPTO_OFFICER, E::USER, fresh, true, result);
    EXPECT_TRUE(result);
    // Success empties the caller's string, so the checks that follow compare with the literal. The
    // current role has moved from the crypto officer to the user.
    EXPECT_TRUE(fresh.empty());
    EXPECT_EQ(rig.engine->password(Sim::BmicEncryption::User), "NewUser#99");
    EXPECT_EQ(encryption.GetCurrentRole(), E::USER);
    // The block holds the authorising role's number at 0, its password in 16 bytes at 4, the
    // target role's number at 20 and the new password at 24. Here that is 0 for the crypto officer
    // and 1 for the user.
    const auto sent = rig.engine->sets(0x0C).back().data;
    EXPECT_EQ(Sim::le32At(sent, 0), 0u);
    EXPECT_EQ(Sim::textAt(sent, 4, 16), CryptoPassword);
    EXPECT_EQ(Sim::le32At(sent, 20), 1u);
    EXPECT_EQ(Sim::textAt(sent, 24, 16), "NewUser#99");

    // A refused change logs nobody in and leaves the new password alone.
    encryption.Logout();
    std::string refused = "Other#Pass1";
    Core::OperationReturn failed;
    encryption.SetPassword(E::CRYPTO_OFFICER, E::CRYPTO_OFFICER, refused, true, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(refused, "Other#Pass1");
    EXPECT_FALSE(encryption.IsLoggedIn());
    EXPECT_EQ(rig.engine->password(Sim::BmicEncryption::CryptoOfficer), CryptoPassword);
}

TEST(EncryptionRoles, RecoveryQuestionAnswerAndANewCryptoPassword)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // 256 characters leave no room for a terminator, so reading the question back must stop by
    // length.
    std::string question(256, 'q');
    std::string answer = "Blue";
    Core::OperationReturn result;
    encryption.SetRecoveryParams(question, answer, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(encryption.GetRecoveryQuestion(), question); // 256 bytes, no terminator
    encryption.Logout();

    std::string wrong = "Red";
    std::string fresh = "Fresh#Pass1";
    Core::OperationReturn refused;
    // A wrong answer leaves both the login state and the new password untouched, which lets the
    // same string serve for the next attempt.
    encryption.RecoverPassword(fresh, wrong, refused);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(encryption.IsLoggedIn());
    EXPECT_EQ(fresh, "Fresh#Pass1");

    Core::OperationReturn recovered;
    encryption.RecoverPassword(fresh, answer, recovered);
    EXPECT_TRUE(recovered);
    // Recovery works from a logged-out state and ends with the crypto officer logged in under the
    // new password, which GetPassword then returns.
    EXPECT_EQ(encryption.GetCurrentRole(), E::CRYPTO_OFFICER);
    EXPECT_EQ(encryption.GetPassword(E::CRYPTO_OFFICER), "Fresh#Pass1");
    // The answer takes the first 64 bytes and the new password the 16 after it.
    const auto check = rig.engine->sets(0x16).back().data;
    EXPECT_EQ(Sim::textAt(check, 0, 64), "Blue");
    EXPECT_EQ(Sim::textAt(check, 64, 16), "Fresh#Pass1");
}

TEST(EncryptionRoles, ReturnToFactoryLogsEveryControllerOut)
{
    EncryptionRig rig;
    // The second controller shares the first one's handle, so one engine serves both, but it has
    // its own unique ID and its own login. That makes it possible to see that the return ends
    // logins beyond the controller it was called on.
    auto other = SchemaTest::attach(rig.root, SchemaTest::controller("2", rig.rig.handle));
    other->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-B"));
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    std::string password = UserPassword;
    ASSERT_TRUE(Encryption(*other).Login(E::USER, password));

    Encryption encryption(*rig.controller);
    Core::OperationReturn result;
    encryption.ReturnToFactoryMode("MasterKey-1", result);
    EXPECT_TRUE(result);
    EXPECT_FALSE(encryption.IsLoggedIn());
    EXPECT_FALSE(Encryption(*other).IsLoggedIn());
    EXPECT_FALSE(encryption.CheckTimeoutNotExpired()); // no record left
    EXPECT_EQ(rig.status(), "(none)");
    EXPECT_EQ(rig.engine->password(Sim::BmicEncryption::CryptoOfficer), "");
    // The block carries 1 at offset 0 and the master key name in 64 bytes at 4. Everything from 4
    // + 64 = 68 to the end of the 512 bytes must stay zero.
    const auto sent = rig.engine->sets(0x12).back().data;
    EXPECT_EQ(Sim::le32At(sent, 0), 1u);
    EXPECT_EQ(Sim::textAt(sent, 4, 64), "MasterKey-1");
    EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 68, sent.end()), std::vector<uint8_t>(512 - 68, 0));

    // A refused return keeps the logins.
    rig.engine->setPassword(Sim::BmicEncryption::CryptoOfficer, CryptoPassword);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x26, 0));
    Core::OperationReturn refused;
    encryption.ReturnToFactoryMode("", refused);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(encryption.IsLoggedIn());
}

TEST(EncryptionRoles, BootPasswordFirmwareLockAndRoleServices)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));

    // Forty characters are cut to 32. The boot password starts at offset 20, so byte 20 + 32 = 52
    // is the first one after it and must be 0.
    std::string boot(40, 'b');
    Core::OperationReturn result;
    encryption.SetBootPassword(boot, result);
    EXPECT_EQ(rig.engine->bootPassword(), std::string(32, 'b'));
    const auto set = rig.engine->sets(0x19).back().data;
    EXPECT_EQ(Sim::textAt(set, 0, 16), CryptoPassword);
    EXPECT_EQ(set[20 + 32], 0);

    struct Change {
        E::eBootPwd change;
        uint32_t subCommand;
    };
    // Each change has its own sub-command, so one recorded block per turn is expected. Removal
    // comes last and leaves the engine with an empty boot password.
    for (const Change& c : {Change{E::BOOT_PWD_SUSPEND, 0x1C}, Change{E::BOOT_PWD_RESUME, 0x1D},
                            Change{E::BOOT_PWD_REMOVE, 0x1B}}) {
        SCOPED_TRACE(c.subCommand);
        encryption.ModifyBootPasswordState(c.change, result);
        const auto sent = rig.engine->sets(c.subCommand);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].accepted);
        EXPECT_EQ(Sim::textAt(sent[0].data, 0, 16), CryptoPassword);
        // These commands carry the crypto officer's password and nothing else: the 512 - 20 = 492
        // remaining bytes are zero, with no boot password among them.
        EXPECT_EQ(std::vector<uint8_t>(sent[0].data.begin() + 20, sent[0].data.end()), std::vector<uint8_t>(492, 0));
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(rig.engine->bootPassword(), "");

    rig.engine->clearSets();
    // A value that is none of the three changes sends nothing and leaves the result a success, so
    // the caller gets no sign that nothing was done.
    encryption.ModifyBootPasswordState(static_cast<E::eBootPwd>(3), result);
    EXPECT_TRUE(rig.engine->sets().empty());
    EXPECT_TRUE(result);

    encryption.LockFirmware(true, result);
    encryption.LockFirmware(false, result);
    const auto locks = rig.engine->sets(0x11);
    ASSERT_EQ(locks.size(), 2u);
    // The value on the wire is the inverse of the argument: locking sends 0 and unlocking sends 1.
    EXPECT_EQ(Sim::le32At(locks[0].data, 20), 0u);
    EXPECT_EQ(Sim::le32At(locks[1].data, 20), 1u);

    encryption.SetRoles(0x30, 1, result);
    EXPECT_EQ(encryption.GetUserCapability(1), 0x30u);
    // The head is laid out as in a password change, with the target role's number at 20; the new
    // capability mask follows at 24.
    const auto roles = rig.engine->sets(0x20).back().data;
    EXPECT_EQ(Sim::le32At(roles, 0), 0u);
    EXPECT_EQ(Sim::textAt(roles, 4, 16), CryptoPassword);
    EXPECT_EQ(Sim::le32At(roles, 20), 1u);
    EXPECT_EQ(Sim::le32At(roles, 24), 0x30u);
    encryption.ResetRoles(result);
    EXPECT_EQ(encryption.GetUserCapability(1), Sim::BmicEncryption::defaultRoles()[1].caps);
    EXPECT_TRUE(result);

    // After a failure nothing more is sent, but the login is refreshed.
    rig.engine->clearSets();
    Core::OperationReturn failed;
    failed.Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILURE"));
    // The two waits add up to 2000 seconds, past the 1200 limit. The login is still live at the
    // end only because LockFirmware restarted the clock at 1000, even though the earlier failure
    // kept it from sending.
    rig.idle(1000);
    encryption.LockFirmware(true, failed);
    rig.idle(1000);
    EXPECT_TRUE(rig.engine->sets().empty());
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
}

} // namespace
