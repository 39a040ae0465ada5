// The crypto erase of a logical drive on the simulated controller: the
// filter's steps as one table, the commands and rescans of an erase with
// offline support on and off and rescans allowed or not, the hidden bit
// written back with every other byte as sensed, and each failure with what
// was sent and whether the drive is left hidden.
#include "operations/encryption/volumes/WriteSetEncryptionCryptoErase.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/volumes/CryptoEraseRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace CryptoEraseTest;
using Erase = Operations::WriteSetEncryptionCryptoErase;
using E = Encryption;
using Events = std::vector<std::string>;

// These names and values are compared as text with what the operation and its filter return.
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* Comment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* Success = "ATTR_VALUE_STATUS_SUCCESS";
constexpr const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
// The key-action status is given a running action in one filter case and removed in another; both
// are refused, so the drive needs the attribute present with its no-action value.
constexpr const char* VolatileStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
constexpr const char* OneButton = "The controller has been set up in One Button encryption mode";

// Tests bit 0x02 of byte 73: 0xBC has it clear (shown), 0xBE has it set (hidden). The size check
// comes first because heldConfiguration returns an empty vector when its sense fails; such a block
// counts as not hidden.
bool hidden(const std::vector<uint8_t>& configuration)
{
    return configuration.size() > BiosDisableFlags && (configuration[BiosDisableFlags] & 0x02) != 0;
}

// Runs the whole operation on the rig's drive with a new operation object, so nothing carries over
// between calls. The login must already have been made through the rig.
Core::OperationReturn erase(CryptoEraseRig& rig)
{
    Erase operation;
    return operation.visit(*rig.drive);
}

// Every case starts from a drive that passes, with the crypto officer logged in, so a refusal
// comes from what prepare changed. The number in a case's name is the filter step it is about.
TEST(CryptoEraseFilter, StepsInOrder)
{
    // A null reason means the filter must let the drive through. For the comment, null and ""
    // differ: null skips the check, while "" requires that the refusal carries no comment text.
    struct Case {
        const char* what;
        std::function<void(CryptoEraseRig&)> prepare;
        const char* reason;
        const char* comment; // not looked at when null
    };
    using Rig = CryptoEraseRig;
    // The inner lambda copies the attribute list, since it runs long after the outer call and its
    // parameter are gone.
    const auto onController = [](Attributes a) { return [a](Rig& r) { Rig::set(*r.controller, a); }; };
    const auto onDrive = [](Attributes a) { return [a](Rig& r) { Rig::set(*r.drive, a); }; };
    const auto onArray = [](Attributes a) { return [a](Rig& r) { Rig::set(*r.array, a); }; };
    const char* oneButton = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
    // Cases named "after" break two steps at once, to show which reason and which comment survive
    // when a later step refuses as well.
    const Case cases[] = {
        {"healthy encrypted drive", [](Rig&) {}, nullptr, nullptr},
        {"1 one-button mode", onController({{oneButton, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", OneButton},
        {"2 encryption not enabled", onController({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}),
         NotApplicable, ""},
        {"3 array transforming", onArray({{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", nullptr},
        {"4 controller not OK", onController({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", nullptr},
        {"5 cache disabled", onController({{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK", nullptr},
        {"6 nobody logged in", [](Rig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", nullptr},
        {"6 login idle 1200 s", [](Rig& r) { r.idle(1200); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
         nullptr},
        {"7 split-mirror backup drive",
         onDrive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET", nullptr},
        {"8 rapid parity initialization", onDrive({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK", ""},
        // Step 8 runs after a refusal too: its reason, the earlier comment.
        {"8 after 1", [&](Rig& r) {
             // Step 1 refuses with a comment, then step 8 replaces the reason but adds no comment
             // of its own. The result therefore pairs the drive-status reason with the one-button
             // text.
             Rig::set(*r.controller, {{oneButton, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
             Rig::set(*r.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK", OneButton},
        // A key action in progress fails step 9 and then step 15.
        {"9 and 15 key backup running",
         onDrive({{VolatileStatus, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}}), NotApplicable,
         "DEK backup/restore is in progress"},
        {"10 cache array", onArray({{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE", ""},
        {"10 initializing", onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE", ""},
        {"10 erasing", onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE", ""},
        {"10 failed physical drive", onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE", ""},
        {"12 user without the re-key right", [](Rig& r) {
             // The role table is replaced before the user logs in, and the officer's login is
             // dropped first. ASSERT_TRUE leaves only this lambda when it fails, so the checks in
             // the loop below still run.
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x400}, {2, "Anonymous", 0x8}});
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE",
         "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"12 user with it", [](Rig& r) {
             // The same change of user with the engine's own role table, which lets the user
             // through; so the refusal above comes from the replaced rights and not from the role
             // itself.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         nullptr, nullptr},
        {"13 plaintext drive", onDrive({{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}}),
         NotApplicable, "Encryption is not enabled"},
        {"14 volatile keys", onDrive({{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                       "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}}),
         NotApplicable, "Volume has volatile keys enabled"},
        {"14 after 8", onDrive({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                                {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}}),
         NotApplicable, "Volume has volatile keys enabled"},
        {"15 no key-action status", [](Rig& r) { r.drive->Clear(VolatileStatus); }, NotApplicable,
         "DEK backup/restore is in progress"},
    };
    // SCOPED_TRACE adds the case's name to each failure message, since all cases fail on the same
    // lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig per case also clears the login table and resets the switches, so the login has
        // to follow it. The login precedes prepare because some cases log out or let the login
        // grow old.
        CryptoEraseRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        c.prepare(rig);
        // Asks the filter alone, without visit, so the outcome is a matter of attributes and login
        // and no erase is started.
        const Core::FilterReturn result = Erase().pFilterImpl()->applyImpl(rig.drive->getDevicePtr());
        if (c.reason == nullptr) {
            // On a failure the unexpected refusal reason is printed with the message.
            EXPECT_TRUE(result.isAvailable()) << result.getValueFor(Reason);
            continue;
        }
        EXPECT_FALSE(result.isAvailable());
        EXPECT_EQ(c.reason, result.getValueFor(Reason));
        if (c.comment != nullptr) {
            EXPECT_EQ(c.comment, result.getValueFor(Comment));
        }
    }
}

// Runs the erase under the four combinations of the two switches. With offline support off, the
// drive is hidden before the erase and shown after it; with it on, the erase request goes out
// alone and the rescan switch makes no difference.
TEST(CryptoErase, CommandOrderBySwitches)
{
    // In the first row "50", "51" read and write the configuration to hide the drive, "1E" erases,
    // and the second "50", "51" show it again. Each write is followed by a rescan, and without
    // rescans only those two entries drop out.
    const struct {
        bool offline;
        bool rescans;
        Events events;
    } cases[] = {
        {false, true, {"50", "51", "rescan", "1E", "50", "51", "rescan"}},
        {false, false, {"50", "51", "1E", "50", "51"}},
        {true, true, {"1E"}},
        {true, false, {"1E"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offline ? "offline" : "online") + (c.rescans ? ", rescans" : ", no rescans"));
        CryptoEraseRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // Empties the engine's record after the login, so the sets examined below come from the
        // erase.
        rig.engine->clearSets();
        // Both switches are static state that the rig's constructor resets, so they are set after
        // it. The rig's destructor puts them back for the next case.
        Masks::m_EnableOfflineSupport = c.offline;
        Operations::BusRescanSwitches::set(c.rescans, true);
        const Core::OperationReturn result = erase(rig);
        EXPECT_EQ(Success, result.getValueFor(Status));
        // Compared before heldConfiguration is called, because that sends a sense of its own and
        // would add another "50" to the list.
        EXPECT_EQ(c.events, rig.events());
        // The erase: a unit request for logical drive 2 that keeps no data.
        const auto erases = rig.erases();
        // Stops the test here if there is no erase, as the lines below index the first one.
        ASSERT_EQ(1u, erases.size());
        // Three 32-bit words of the request are checked, at bytes 20, 24 and 28; the middle one is
        // the drive number.
        EXPECT_EQ(8u, Sim::le32At(erases[0].data, 20));
        EXPECT_EQ(2u, Sim::le32At(erases[0].data, 24));
        EXPECT_EQ(0u, Sim::le32At(erases[0].data, 28));
        // The drive ends up shown in all four cases, whether it was hidden and shown again or left
        // alone.
        EXPECT_FALSE(hidden(rig.heldConfiguration()));
    }
}

// Only the hidden bit changes; a drive hidden before is shown afterwards.
TEST(CryptoErase, WritesBackEverythingButTheHiddenBit)
{
    // 0xBC starts with the hidden bit clear and 0xBE with it set. Both are written as 0xBE to hide
    // and 0xBC to show, so the second drive's earlier state is not restored.
    for (uint8_t flags : {uint8_t{0xBC}, uint8_t{0xBE}}) {
        SCOPED_TRACE(static_cast<int>(flags));
        CryptoEraseRig rig;
        // Replaces the block the rig's constructor installed; it must be in place before the
        // erase, which senses it.
        rig.bmic->setBlock(SenseConfiguration, sensedConfiguration(flags));
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        EXPECT_TRUE(static_cast<bool>(erase(rig)));
        const auto sets = rig.sent(SetConfiguration);
        // One set hides and one shows; the count is asserted because both are indexed below.
        ASSERT_EQ(2u, sets.size());
        std::vector<uint8_t> hiddenCopy = sensedConfiguration(flags);
        // The bit operations work on int, hence the casts back to a byte: 0xBC | 0x02 gives 0xBE,
        // and 0xBE & ~0x02 gives 0xBC.
        hiddenCopy[BiosDisableFlags] = static_cast<uint8_t>(flags | 0x02);
        std::vector<uint8_t> shownCopy = sensedConfiguration(flags);
        shownCopy[BiosDisableFlags] = static_cast<uint8_t>(flags & ~0x02);
        // The whole 1024-byte block is compared. Since its bytes follow a pattern, a lost, zeroed
        // or shifted stretch shows up, not just a wrong flag byte.
        EXPECT_EQ(hiddenCopy, sets[0].dataOut);
        EXPECT_EQ(shownCopy, sets[1].dataOut);
        EXPECT_EQ(DriveNumber, sets[0].driveIndex);
        EXPECT_EQ(DriveNumber, sets[1].driveIndex);
    }
}

// Breaks the erase at each stage in turn and checks the status, the commands sent, and the state
// the drive is left in.
TEST(CryptoErase, Failures)
{
    // One check condition shared by the injected faults. It is captured by reference, which works
    // because the cases run inside this test.
    const Sim::BmicController::Fault refused = Sim::checkCondition(5, 0x24, 0);
    // The two flags are separate because a failure after the erase leaves a drive that is both
    // erased and hidden, while a refused erase leaves it neither.
    struct Case {
        const char* what;
        std::function<void(CryptoEraseRig&)> prepare;
        const char* status;
        Events events;
        bool hiddenAfter;
        bool erased;
    };
    // A failed sense drops its set, yet the rescan still follows: "50", "rescan". If hiding fails,
    // "1E" is never sent. The faults injected "after 1" let the hiding pass and hit the second
    // command of that kind, the one meant to show the drive again.
    const Case cases[] = {
        {"login expired", [](CryptoEraseRig& r) { r.idle(1200); }, Failure, {}, false, false},
        {"a plaintext drive, refused by the filter",
         [](CryptoEraseRig& r) {
             CryptoEraseRig::set(*r.drive, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}});
         },
         Failure, {}, false, false},
        {"sense before hiding fails",
         [&](CryptoEraseRig& r) { r.bmic->injectFaultFor(SenseConfiguration, refused, 1); }, Failure,
         {"50", "rescan"}, false, false},
        {"set that hides fails", [&](CryptoEraseRig& r) { r.bmic->injectFaultFor(SetConfiguration, refused, 1); },
         Failure, {"50", "51", "rescan"}, false, false},
        // The drive hidden for a refused erase is shown again.
        {"erase refused", [](CryptoEraseRig& r) { r.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, DriveNumber); },
         Failure, {"50", "51", "rescan", "1E", "50", "51", "rescan"}, false, false},
        {"sense after the erase fails",
         [&](CryptoEraseRig& r) { r.bmic->injectFaultAfter(1, SenseConfiguration, refused, 1); }, Failure,
         {"50", "51", "rescan", "1E", "50", "rescan"}, true, true},
        {"set after the erase fails",
         [&](CryptoEraseRig& r) { r.bmic->injectFaultAfter(1, SetConfiguration, refused, 1); }, Failure,
         {"50", "51", "rescan", "1E", "50", "51", "rescan"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CryptoEraseRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        rig.engine->clearSets();
        // Runs after the login and just before the erase, so a fault set for one command meets the
        // first matching command of the erase.
        c.prepare(rig);
        const Core::OperationReturn result = erase(rig);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.events, rig.events());
        // The sense made here succeeds because each injected fault covers one command and the
        // erase has used it up. It comes after the event check since it adds a "50".
        EXPECT_EQ(c.hiddenAfter, hidden(rig.heldConfiguration()));
        // The engine's own state tells whether the erase took effect, independent of the status
        // reported: the last two cases report failure for a drive that was erased.
        EXPECT_EQ(c.erased, rig.engine->unitEncrypted(Sim::BmicEncryption::LogicalDriveUnit, DriveNumber));
    }
}

// What is reported: the time-out as the failure reason with nothing sent,
// a command's own status for a refused erase even when the drive is then
// shown again.
TEST(CryptoErase, ReportsTheFirstFailure)
{
    // This rig is finished with before the next one is built, because building a rig clears the
    // login table they share.
    CryptoEraseRig expired;
    ASSERT_TRUE(expired.loginAs(E::CRYPTO_OFFICER));
    expired.idle(1200);
    const Core::OperationReturn timedOut = erase(expired);
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT",
              timedOut.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    // Not even the first sense went out, so the expired login is noticed before the drive is
    // touched.
    EXPECT_TRUE(expired.sent(SenseConfiguration).empty());

    CryptoEraseRig refusing;
    ASSERT_TRUE(refusing.loginAs(E::CRYPTO_OFFICER));
    // Two failures are arranged: the erase itself, and below it the write that should show the
    // drive again.
    refusing.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, DriveNumber);
    // The write that shows the drive again fails too: the erase's status
    // (invalid field in the parameter list) is the one reported.
    refusing.bmic->injectFaultAfter(1, SetConfiguration, Sim::checkCondition(5, 0x24, 0), 1);
    const Core::OperationReturn refused = erase(refusing);
    EXPECT_EQ(Failure, refused.getValueFor(Status));
    // The value is decimal: 38 is 26h, the refused erase. The injected fault carries 24h and would
    // read "36", so the number tells which of the two failures was reported.
    EXPECT_EQ("38", refused.getValueFor("ATTR_NAME_SCSI_ASC"));
    // The refused erase does not stop the attempt to show the drive: the second "51" is sent and
    // fails, and its rescan still follows.
    EXPECT_EQ((Events{"50", "51", "rescan", "1E", "50", "51", "rescan"}), refusing.events());
}

// Nobody is logged in here; the name, the type and the capability do not depend on it.
TEST(CryptoErase, NameKindAndEmptyCapability)
{
    CryptoEraseRig rig;
    Erase operation;
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", operation.nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eTypeImpl());
    const auto capability = operation.getCapabilityPtr(rig.drive->getDevicePtr());
    ASSERT_TRUE(static_cast<bool>(capability));
    // A capability object is returned even though there is nothing to choose; having no children
    // is how an operation without arguments looks to a caller.
    EXPECT_TRUE(capability->beginChild() == capability->endChild());
}

} // namespace
