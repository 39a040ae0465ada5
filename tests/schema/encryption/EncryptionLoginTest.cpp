// The controller's encryption login over the simulated controller's
// encryption engine: the login states (one role at a time, a refused
// password, the 20-minute time-out, logout, a controller without a unique
// id), the attempt limits the controller reports, the password rules, the
// command runner's outcomes, a command sent under a login end to end, and
// no password in any log line. The role rights are shown with the other
// role services.
#include "schema/encryption/Encryption.h"

#include "common/text/SecretWipe.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "tests/schema/EncryptionRig.h"
#include "tests/support/FreedSecretScan.h"
#include "tests/transport/LogCapture.h"
#include "transport/bmic/EncryptionCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using namespace EncryptionTest;

// The log test uses this to aim its fault at encryption commands alone.
constexpr uint8_t EncryptionOpcode = 0x1E;

// The steps of each row log in through objects of their own, and a new Encryption object then
// answers the questions. The login therefore cannot live in the object; it sits in a table shared
// by them all.
TEST(EncryptionLogin, LoginStates)
{
    using E = Encryption;
    struct Case {
        const char* what;
        bool uniqueId;
        std::function<void(EncryptionRig&)> steps;
        E::eRole role;
        // The first two say which role IsLoggedIn reports, the third what the time-out check
        // answers. They are independent: an expired login still has its role but is not live.
        bool crypto, user, live;
        const char* status; // after the time-out check
    };
    const Case cases[] = {
        {"never logged in", true, [](EncryptionRig&) {}, E::NO_ROLE, false, false, false, "(none)"},
        {"crypto officer", true, [](EncryptionRig& r) { ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword)); },
         E::CRYPTO_OFFICER, true, false, true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"user", true, [](EncryptionRig& r) { ASSERT_TRUE(r.login(E::USER, UserPassword)); }, E::USER, false, true,
         true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
        {"the user's login logs the crypto officer out", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             ASSERT_TRUE(r.login(E::USER, UserPassword));
         },
         E::USER, false, true, true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
        {"and back", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::USER, UserPassword));
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
         },
         E::CRYPTO_OFFICER, true, false, true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"a refused user login expires the crypto officer's", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             ASSERT_FALSE(r.login(E::USER, "Wrong#9999"));
             // The refused attempt has already cleared the status attribute. The timed-out value
             // expected for this row appears only when the time-out check runs later.
             EXPECT_EQ(r.status(), "(none)");
         },
         E::CRYPTO_OFFICER, true, false, false, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"a refused login of the role held drops it", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::USER, UserPassword));
             // In the row before, another role's attempt failed and the record stayed. Here the
             // attempt is for the role on record, so the record itself goes and NO_ROLE is left.
             ASSERT_FALSE(r.login(E::USER, "Wrong#9999"));
         },
         E::NO_ROLE, false, false, false, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"logout", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             EXPECT_TRUE(Encryption(*r.controller).Logout());
             EXPECT_EQ(r.status(), "(none)");
         },
         E::NO_ROLE, false, false, false, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"1199 s idle", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             r.idle(1199);
         },
         E::CRYPTO_OFFICER, true, false, true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"1200 s idle", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::USER, UserPassword));
             r.idle(1200);
         },
         E::USER, false, true, false, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"a refreshed access restarts the time-out", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             r.idle(1199);
             // By the end 2398 seconds have passed since the login, far beyond 1200, but only 1199
             // since this refresh.
             Encryption(*r.controller).ResetLastAccess();
             r.idle(1199);
         },
         E::CRYPTO_OFFICER, true, false, true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
        {"an expired login is not revived", true,
         [](EncryptionRig& r) {
             ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword));
             r.idle(1200);
             // A refresh that comes at the limit is too late. If it counted, any late call could
             // bring back a session that has already ended.
             Encryption(*r.controller).ResetLastAccess();
         },
         E::CRYPTO_OFFICER, true, false, false, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT"},
        {"no unique id: accepted but never held", false,
         [](EncryptionRig& r) { ASSERT_TRUE(r.login(E::CRYPTO_OFFICER, CryptoPassword)); }, E::NO_ROLE, false, false,
         true, "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a unique id the controller accepts the login but no record of it is held. That
        // row therefore ends with no role although the time-out check calls it live.
        EncryptionRig rig(c.uniqueId);
        c.steps(rig);
        Encryption encryption(rig.controller->getDevicePtr());
        // The role questions do not look at the time, so they are asked before the time-out check
        // and, for expired logins, once more after it with the same result.
        EXPECT_EQ(encryption.GetCurrentRole(), c.role);
        EXPECT_EQ(encryption.IsLoggedIn(E::CRYPTO_OFFICER), c.crypto);
        EXPECT_EQ(encryption.IsLoggedIn(E::USER), c.user);
        EXPECT_EQ(encryption.IsLoggedIn(), c.crypto || c.user);
        // This check also writes the timed-out status, so the status has to be read after it.
        EXPECT_EQ(encryption.CheckTimeoutNotExpired(), c.live);
        EXPECT_EQ(encryption.LoginHasTimedOut(), !c.live);
        EXPECT_EQ(rig.status(), c.status);
        if (c.live)
            continue;
        // Found expired: the password is gone from the table, the record
        // (its role, reported as timed out) stays.
        EXPECT_EQ(encryption.GetPassword(E::CRYPTO_OFFICER), "");
        EXPECT_EQ(encryption.GetPassword(E::USER), "");
        EXPECT_EQ(encryption.GetCurrentRole(), c.role);
        EXPECT_EQ(encryption.IsLoggedIn(E::CRYPTO_OFFICER), c.crypto);
        EXPECT_EQ(encryption.IsLoggedIn(E::USER), c.user);
        EXPECT_FALSE(encryption.CheckTimeoutNotExpired());
    }
}

// A login record zeroes its passwords when it goes, as the table does at
// exit; a fresh login after an expired one holds the new password alone.
TEST(EncryptionLogin, ALoginRecordLeavesNoPasswordBehind)
{
    // Freed memory can be searched only through the allocator hooks. Without them the test reports
    // itself as skipped, not as passed.
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    // The number runs from 100000 to 199999 and so has six digits. With the prefix the password is
    // 10 bytes long, which fits the 16-byte password field.
    const std::string password = "Rec#" + std::to_string(std::rand() % 100000 + 100000);
    auto* record = new Encryption::sInfo();
    std::copy(password.begin(), password.end(), record->bCryptoPassword.begin());
    {
        // The scan has to be in place before the delete, as it looks at blocks when they are
        // freed.
        TestSupport::FreedSecretScan scan({password});
        delete record;
        EXPECT_EQ(scan.found(), 0u);
    }

    using E = Encryption;
    EncryptionRig rig(true);
    ASSERT_TRUE(rig.login(E::USER, UserPassword));
    rig.idle(1200);
    Encryption encryption(rig.controller->getDevicePtr());
    EXPECT_FALSE(encryption.CheckTimeoutNotExpired());
    // The expired login is still on record as the user: whoever needs a live login has to ask the
    // time-out check as well.
    EXPECT_TRUE(encryption.IsLoggedIn(E::USER));
    // A login as the other role replaces the expired record, so the two roles are not held side by
    // side.
    ASSERT_TRUE(rig.login(E::CRYPTO_OFFICER, CryptoPassword));
    EXPECT_EQ(encryption.GetCurrentRole(), E::CRYPTO_OFFICER);
    EXPECT_FALSE(encryption.IsLoggedIn(E::USER));
    EXPECT_TRUE(encryption.CheckTimeoutNotExpired());
    EXPECT_TRUE(encryption.Logout());
    EXPECT_FALSE(encryption.IsLoggedIn());
}

// An 18-byte password is cut to Sixteen#Bytes123 wherever it goes. Were the sent, the stored and
// the copied-out form cut differently, commands under the login would carry another password than
// the one the controller accepted.
TEST(EncryptionLogin, ThePasswordSentStoredAndCarriedIsItsFirstSixteenBytes)
{
    EncryptionRig rig;
    const std::string longPassword = "Sixteen#Bytes12345"; // 18 bytes
    rig.engine->setPassword(Sim::BmicEncryption::CryptoOfficer, longPassword);
    Encryption encryption(*rig.controller);

    std::string wrong = "Wrong#9999";
    EXPECT_FALSE(encryption.Login(Encryption::CRYPTO_OFFICER, wrong));
    EXPECT_EQ(wrong, "Wrong#9999"); // a refused password is left to the caller
    // One refused attempt takes the count from 10 to 9; the accepted login below brings it back to
    // 10.
    EXPECT_EQ(rig.engine->attemptsLeft(Sim::BmicEncryption::CryptoOfficer), 9u);

    // Login takes the string by reference and empties it once it is accepted, so the test hands
    // over a copy and keeps the original for the comparisons.
    std::string entered = longPassword;
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, entered));
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(rig.engine->attemptsLeft(Sim::BmicEncryption::CryptoOfficer), 10u);
    // The latest of these commands belongs to the accepted login.
    const auto verify = rig.engine->sets(0x14).back().data;
    ASSERT_EQ(verify.size(), 512u);
    EXPECT_EQ(std::string(verify.begin(), verify.begin() + 16), longPassword.substr(0, 16)); // no terminator
    EXPECT_EQ(Sim::le32At(verify, 16), 0u);
    // Of the 512 bytes, 16 hold the password and 4 the role. The other 492 must be zero, so that
    // nothing left over in the buffer is sent along.
    EXPECT_EQ(std::vector<uint8_t>(verify.begin() + 20, verify.end()), std::vector<uint8_t>(492, 0));
    EXPECT_EQ(encryption.GetPassword(Encryption::CRYPTO_OFFICER), longPassword.substr(0, 16));

    // The call fills all 16 bytes and adds no terminator here, so the text is built from the range
    // and not from a char pointer.
    unsigned char field[16] = {};
    encryption.GetCurrentPassword(field);
    EXPECT_EQ(std::string(field, field + 16), longPassword.substr(0, 16));
}

// A login, a command under it and a logout, all through the simulated
// controller: the command carries the login's credentials, which the
// controller checks; after the logout it carries none and is refused.
TEST(EncryptionLogin, ACommandUnderALoginEndToEnd)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    // A copy, because an accepted login empties the string it is given.
    std::string password = UserPassword;
    ASSERT_TRUE(encryption.Login(Encryption::USER, password));

    Core::OperationReturn result;
    encryption.SetVolumeToPlainText(3, result);
    EXPECT_TRUE(result);
    const auto sets = rig.engine->sets(0x10);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_TRUE(sets[0].accepted);
    // The command's data starts with 16 bytes of password, followed by 32-bit little-endian
    // fields: the role at 16, the operation at 20, the drive number at 24 and the kind of drive at
    // 28.
    EXPECT_EQ(Sim::textAt(sets[0].data, 0, 16), UserPassword);
    EXPECT_EQ(Sim::le32At(sets[0].data, 16), 1u); // user
    EXPECT_EQ(Sim::le32At(sets[0].data, 20), 16u); // to plaintext
    EXPECT_EQ(Sim::le32At(sets[0].data, 24), 3u);
    EXPECT_EQ(Sim::le32At(sets[0].data, 28), 0u); // a logical drive

    EXPECT_TRUE(encryption.Logout());
    Core::OperationReturn refused;
    encryption.SetVolumeToPlainText(3, refused);
    EXPECT_FALSE(refused);
    // Sense key 5 is the SCSI illegal request, so the refusal comes from the controller. The
    // command is sent after the logout too, and the engine has a record of it.
    EXPECT_EQ(refused.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
    const auto after = rig.engine->sets(0x10).back();
    EXPECT_FALSE(after.accepted);
    EXPECT_EQ(Sim::textAt(after.data, 0, 16), "");
    EXPECT_EQ(Sim::le32At(after.data, 16), 0xFFFFFFFFu); // nobody
}

// The attribute is read as a leading number. Blank, 2 and further text give 2, while text without
// a number counts as 0 and so as used up. A missing attribute is different: it does not count as
// used up.
TEST(EncryptionLogin, AttemptLimitsFromTheControllerAttributes)
{
    struct Case {
        const char* what;
        const char* attribute; // null: none set
        const char* value;
        bool crypto, user, unlock;
    };
    const char* Crypto = "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO";
    const char* User = "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER";
    const char* Unlock = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS";
    const Case cases[] = {
        {"missing counts as attempts left", nullptr, "", false, false, false},
        {"crypto 0", Crypto, "0", true, false, false},
        {"crypto 3", Crypto, "3", false, false, false},
        {"user 0", User, "0", false, true, false},
        {"user not a number", User, "many", false, true, false},
        {"user 2 with trailing text", User, " 2 left", false, false, false},
        {"unlock 0", Unlock, "0", false, false, true},
        {"unlock 1", Unlock, "1", false, false, false},
    };
    // A row sets at most one attribute but asks all three questions, so a limit that spilled over
    // to another role or to the unlock attempts would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        if (c.attribute)
            rig.controller->Receive(Core::Attribute(c.attribute, c.value));
        Encryption encryption(*rig.controller);
        EXPECT_EQ(encryption.ExceededLoginAttempts(Encryption::CRYPTO_OFFICER), c.crypto);
        EXPECT_EQ(encryption.ExceededLoginAttempts(Encryption::USER), c.user);
        EXPECT_EQ(encryption.ExceededUnlockVolumeAttempts(), c.unlock);
    }
    EncryptionRig rig;
    rig.controller->Receive(Core::Attribute(Crypto, "0"));
    // NO_ROLE has no count of its own and must not fall back on the crypto officer's, which is 0
    // here.
    EXPECT_FALSE(Encryption(*rig.controller).ExceededLoginAttempts(Encryption::NO_ROLE));
}

// A password needs 8 to 16 bytes with an upper-case letter, a lower-case letter, a digit and a
// byte that is none of these. A blank does not count as that fourth kind, and it spoils a password
// that is otherwise valid.
TEST(EncryptionLogin, PasswordRules)
{
    struct Case {
        std::string text;
        bool valid;
    };
    // The rows around the limits have every kind of character, so only their length decides: 8 and
    // 16 bytes pass, 7 and 17 fail. The last two rows show that the fourth kind need not be
    // printable punctuation.
    const Case cases[] = {
        {"Abcdef1!", true},
        {"Abcdefgh1!Abcdef", true},    // 16 bytes
        {"Abcde1!", false},            // 7 bytes
        {"Abcdefgh1!Abcdefg", false},  // 17 bytes
        {"1234!@#$", false},           // no upper-case letter
        {"abcdef1!", false},           // no upper-case letter
        {"ABCDEF1!", false},           // no lower-case letter
        {"Abcdefg!", false},           // no digit
        {"Abcdef1 ", false},           // a space
        {"Abc def1!", false},          // a space beside punctuation
        {"Abcdef1x", false},           // only letters and digits
        {"Abcdef1\x80", true},         // a byte of 80h or above
        {std::string("Abcdef1\x01", 8), true}, // a control character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(Encryption::CheckPassword(text), c.valid);
        // Testing the rules must leave the text as it was, because the caller still has to use it.
        EXPECT_EQ(text, c.text);
    }
}

// A command whose transport answers with the given outcome.
struct ScriptedCommand : SCSIStatus {
    // By default the command counts as having reached the device while the send itself answers
    // false, and no status is set. The counter shows whether the runner sends it again.
    bool delivered = true;
    bool answer = false;
    int sends = 0;
    template <class Transport>
    bool operator()(Transport&)
    {
        ++sends;
        m_reached = delivered;
        return answer;
    }
};

// Testing a password against the rules and reading a held one back leave
// no copy of it in freed memory, nor of its lower- or upper-case form: a
// password of 16 bytes is longer than a string holds in itself, so every
// copy of it lies in a block of its own.
TEST(EncryptionLogin, ThePasswordRulesAndLookUpsFreeNoCopy)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    using E = Encryption;
    // The number lies between 100000000000 and 100000000999 and so has 12 digits; with the
    // 4-character prefix that makes the 16 bytes checked next.
    const std::string password = "Qx7#" + std::to_string(100000000000LL + std::rand() % 1000);
    ASSERT_EQ(password.size(), 16u);
    std::string lower = password, upper = password;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    EncryptionRig rig;
    rig.engine->setPassword(Sim::BmicEncryption::CryptoOfficer, password);
    ASSERT_TRUE(rig.login(E::CRYPTO_OFFICER, password));
    Encryption encryption(*rig.controller);
    // Made before the scan starts and wiped after it ends, so the test's own copy is not freed
    // while the scan is looking.
    std::string checked = password;
    {
        // Both changed-case forms are searched for too, since a rule test that worked on a
        // converted copy would leave that form behind and not the original.
        TestSupport::FreedSecretScan scan({password, lower, upper});
        EXPECT_TRUE(Encryption::CheckPassword(checked));
        EXPECT_TRUE(encryption.IsLoggedIn());
        EXPECT_EQ(encryption.GetCurrentRole(), E::CRYPTO_OFFICER);
        unsigned char field[16] = {};
        encryption.GetCurrentPassword(field);
        EXPECT_EQ(0, std::memcmp(field, password.data(), sizeof field));
        // What the look-ups hand out belongs to the caller, so the test wipes the field here and
        // the returned string below.
        Common::wipeBytes(field, sizeof field);
        std::string held = encryption.GetPassword(E::CRYPTO_OFFICER);
        EXPECT_EQ(held, password);
        wipeSecret(held);
        EXPECT_EQ(scan.found(), 0u);
    }
    wipeSecret(checked);
}

// The runner turns a command's statuses into attributes of the OperationReturn. This test goes
// through success, failure reported by the device, failure below SCSI and an operation that has
// already failed.
TEST(EncryptionCommandRunner, OutcomesInTheOperationReturn)
{
    EncryptionRig rig;
    BMICDevice& transport = *rig.controller;
    // Joins the status attributes that are present in a fixed order, with the overall status last.
    // One comparison therefore shows both what was published and that nothing else on the list
    // was.
    auto attributes = [](const Core::OperationReturn& r) {
        std::string text;
        for (const char* name : {"ATTR_NAME_LOW_LEVEL_STATUS", "ATTR_NAME_SCSI_COMMAND_STATUS", "ATTR_NAME_SCSI_STATUS",
                                 "ATTR_NAME_SCSI_SENSE_KEY", "ATTR_NAME_SCSI_ASC", "ATTR_NAME_SCSI_ASCQ"})
            if (r.hasAttribute(name))
                text += std::string(name) + "=" + r.getValueFor(name) + " ";
        return text + r.getValueFor("ATTR_NAME_STATUS");
    };
    struct Case {
        const char* what;
        std::function<void(Sim::BmicController&)> fault;
        bool ok;
        const char* published;
    };
    // The attributes are decimal, so the additional sense code 0x24 appears as 36. Command status
    // 2 alone is an underrun and passes; together with a CHECK CONDITION it is a failure that
    // publishes 2 where the plain CHECK CONDITION publishes 1.
    const Case cases[] = {
        {"success publishes nothing", [](Sim::BmicController&) {}, true, "ATTR_VALUE_STATUS_SUCCESS"},
        {"an underrun is a success",
         [](Sim::BmicController& c) {
             Sim::BmicController::Fault underrun;
             underrun.commandStatus = 2;
             underrun.dataLength = 100;
             c.injectFault(underrun);
         },
         true, "ATTR_VALUE_STATUS_SUCCESS"},
        {"CHECK CONDITION",
         [](Sim::BmicController& c) { c.injectFault(Sim::checkCondition(5, 0x24, 0)); }, false,
         "ATTR_NAME_SCSI_COMMAND_STATUS=1 ATTR_NAME_SCSI_STATUS=2 ATTR_NAME_SCSI_SENSE_KEY=5 ATTR_NAME_SCSI_ASC=36 "
         "ATTR_NAME_SCSI_ASCQ=0 ATTR_VALUE_STATUS_FAILURE"},
        {"an underrun with CHECK CONDITION",
         [](Sim::BmicController& c) {
             auto fault = Sim::checkCondition(5, 0x24, 0);
             fault.commandStatus = 2;
             c.injectFault(fault);
         },
         false,
         "ATTR_NAME_SCSI_COMMAND_STATUS=2 ATTR_NAME_SCSI_STATUS=2 ATTR_NAME_SCSI_SENSE_KEY=5 ATTR_NAME_SCSI_ASC=36 "
         "ATTR_NAME_SCSI_ASCQ=0 ATTR_VALUE_STATUS_FAILURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops any fault a row left unused, so it cannot hit the next command.
        rig.rig.controller->clearFaults();
        c.fault(*rig.rig.controller);
        SenseEncryptionIKEKStatus sense;
        Core::OperationReturn result;
        EXPECT_EQ(DeviceCommandReturn::executeCommand(sense, transport, result), c.ok);
        EXPECT_EQ(attributes(result), c.published);
    }

    // A low-level failure publishes its status and no SCSI status.
    rig.rig.controller->clearFaults();
    Sim::BmicController::Fault broken;
    // The send itself fails with this errno, so there is no SCSI status to report.
    broken.failErrno = EIO;
    rig.rig.controller->injectFault(broken);
    SenseEncryptionIKEKStatus sense;
    Core::OperationReturn lowLevel;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(sense, transport, lowLevel));
    EXPECT_TRUE(lowLevel.hasAttribute("ATTR_NAME_LOW_LEVEL_STATUS"));
    EXPECT_FALSE(lowLevel.hasAttribute("ATTR_NAME_SCSI_STATUS"));
    EXPECT_FALSE(lowLevel);

    // After a failure nothing more is sent and the first failure stays.
    rig.rig.controller->clearRequests();
    SetControllerEncryptionRescanKeys rescan;
    // The result passed in has already failed, so the runner returns false without sending. A
    // sequence of commands can therefore share one result and be judged by it at the end.
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(rescan, transport, lowLevel));
    EXPECT_TRUE(rig.rig.controller->requests().empty());
    EXPECT_FALSE(lowLevel.hasAttribute("ATTR_NAME_SCSI_STATUS"));

    // A registered description names the failure.
    SCSIStatus::AddStatusDescription(1, 2, 5, 0x24, 0, "ATTR_VALUE_STATUS_INVALID_REQUEST");
    rig.rig.controller->injectFault(Sim::checkCondition(5, 0x24, 0));
    Core::OperationReturn described;
    SenseEncryptionIKEKStatus again;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(again, transport, described));
    // The descriptions are shared by the whole process, so this one is removed before the check;
    // left in, it would rename the same failure in later tests. Its five numbers are command
    // status, SCSI status, sense key and the two additional sense codes.
    SCSIStatus::RemoveStatusDescription(1, 2, 5, 0x24, 0);
    EXPECT_EQ(described.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_INVALID_REQUEST");

    // A send the transport calls failed with every status 0 is a failure,
    // though the description table's first row says success for zeros.
    ScriptedCommand silent;
    Core::OperationReturn zeros;
    // The transport's own answer decides here. Going by the statuses alone would turn a failed
    // send into a success.
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(silent, transport, zeros));
    EXPECT_EQ(silent.sends, 1);
    EXPECT_EQ(zeros.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(zeros.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"), "0");
}

// Writes each byte with the given format and puts the separator between bytes, not before the
// first: Ab with %02X and a blank gives 41 62. The buffer has room for three characters and the
// terminator. The cast keeps bytes of 80h and above at two digits.
std::string hexOf(const std::string& text, const char* format, const char* separator)
{
    std::string hex;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, format, static_cast<unsigned char>(text[i]));
        hex += (i ? separator : "") + std::string(byte);
    }
    return hex;
}

// Covers a refused login, an accepted one, a command under it, a command made to fail and a
// logout. Each password is searched for as plain text and as hex in both cases, with and without
// blanks, because a dump of the command data would show it as hex.
TEST(EncryptionLogin, NoLogLineHoldsAPassword)
{
    EncryptionRig rig;
    TransportTest::LogCapture log;
    Encryption encryption(*rig.controller);
    std::string wrong = "Wrong#9999";
    EXPECT_FALSE(encryption.Login(Encryption::CRYPTO_OFFICER, wrong));
    std::string password = CryptoPassword;
    ASSERT_TRUE(encryption.Login(Encryption::CRYPTO_OFFICER, password));
    Core::OperationReturn result;
    encryption.SetVolumeToPlainText(1, result);
    // Makes the next command fail, so that lines written on a failure are searched as well.
    rig.rig.controller->injectFaultFor(EncryptionOpcode, Sim::checkCondition(5, 0x24, 0));
    encryption.SetVolumeToPlainText(2, result);
    encryption.Logout();

    const auto lines = log.lines();
    // With no lines at all the loops below would pass without having looked at anything.
    ASSERT_FALSE(lines.empty()); // the commands were logged
    for (const std::string& secret : {std::string(CryptoPassword), std::string("Wrong#9999")}) {
        for (const std::string& form : {secret, hexOf(secret, "%02X", ""), hexOf(secret, "%02x", ""),
                                        hexOf(secret, "%02X", " "), hexOf(secret, "%02x", " ")}) {
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(form), std::string::npos) << line;
        }
    }
}

// Filters read the login table during re-enumeration while a command may
// change it: the table is guarded.
TEST(EncryptionLogin, TheLoginTableIsSharedSafelyBetweenThreads)
{
    EncryptionRig rig;
    // A second controller device on the same simulated controller, whose
    // logins come and go while the first one's is read.
    auto other = SchemaTest::attach(rig.root, SchemaTest::controller("2", rig.rig.handle));
    // Its own unique id gives the second device a record of its own, so its logins do not replace
    // the first one's.
    other->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-B"));
    ASSERT_TRUE(rig.login(Encryption::CRYPTO_OFFICER, CryptoPassword));
    std::atomic<bool> done{false};
    // How many reads see the login depends on the timing, so the count is not checked. What
    // matters is that the reads go on while the table changes.
    std::atomic<int> held{0};
    std::thread reader([&] {
        // The reader has an Encryption object to itself; the threads share the login table, not
        // the object.
        Encryption encryption(*rig.controller);
        while (!done)
            held += encryption.IsLoggedIn() ? 1 : 0;
    });
    Encryption second(*other);
    // Each round adds a record and then clears the whole table, so the reader meets it both
    // growing and shrinking. The password is made anew each time because an accepted login empties
    // it.
    for (int i = 0; i < 500; ++i) {
        std::string password = UserPassword;
        ASSERT_TRUE(second.Login(Encryption::USER, password));
        Encryption::ClearLoginTable();
    }
    // Has to come before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
    // Clearing the table removed the first controller's login as well, though only the second one
    // logged in during the loop.
    EXPECT_FALSE(Encryption(*rig.controller).IsLoggedIn());
    EXPECT_FALSE(second.IsLoggedIn());
}

// An object bound to no controller sends nothing and answers as one
// nobody has logged in to.
TEST(EncryptionLogin, AnUnboundObjectSendsNothing)
{
    EncryptionRig rig;
    // A logical drive that is attached to nothing has no controller above it to bind to.
    Encryption unbound(SchemaTest::DevicePtr(SchemaTest::logicalDrive(0)));
    std::string password = CryptoPassword;
    EXPECT_FALSE(unbound.Login(Encryption::CRYPTO_OFFICER, password));
    EXPECT_FALSE(unbound.CanDo(Encryption::CAN_SET_REKEY));
    EXPECT_FALSE(unbound.ExceededLoginAttempts(Encryption::CRYPTO_OFFICER));
    Core::OperationReturn result;
    unbound.SetVolumeToPlainText(0, result);
    // With nothing sent the result keeps the success it started with, so success alone does not
    // show that a command went out; the empty request list does show that none did.
    EXPECT_TRUE(result);
    EXPECT_TRUE(rig.rig.controller->requests().empty());
}

TEST(EncryptionLogin, TheKeyBufferIsCleared)
{
    // The buffer is static and may already be zero, so it is first filled with a non-zero value
    // that the clearing has to remove.
    std::fill(std::begin(Encryption::key), std::end(Encryption::key), 0xAB);
    Encryption::ClearEncryptionKey();
    for (unsigned char byte : Encryption::key)
        EXPECT_EQ(byte, 0);
}

} // namespace
