// Where the re-key is offered: the filter's steps as one table per device
// type (logical drive, controller, array, physical drive), each refusal
// with its reason, comment and advice, the first failing step deciding.
#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"

#include "core/filters/Filter.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/encryption/volumes/RekeyRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionOperationTest;
using Rekey = Operations::WriteSetEncryptionRekey;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The three strings are compared in full, empty ones included. A refusal that gains a comment or
// advice where "" stands here therefore breaks its row just as a changed reason does.
struct Expected {
    const char* reason;
    const char* comment;
    const char* advice;
};

// Serves passing results too: a result that passes is expected to read "available" with empty
// comment and advice. The checks are EXPECT rather than ASSERT, so one wrong string still lets the
// other two be compared and the caller's loop go on to its next row.
void expectRefusal(const Core::FilterReturn& result, const Expected& expected)
{
    EXPECT_EQ(reasonOf(result), expected.reason);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), expected.comment);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_FIX_ADVICE"), expected.advice);
}

// Builds a new operation for each call, so nothing kept in one can carry over between rows. The
// temporary lives until the end of the full expression, which covers the applyImpl call, and the
// result is returned by value. The same entry point takes a logical drive, a controller, an array
// or a physical drive; telling them apart is left to the filter.
Core::FilterReturn applyTo(const DevicePtr& device) { return Rekey().pFilter()->applyImpl(device); }

const Expected Available = {"available", "", ""};
const Expected NotSupported = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED",
                               "Encryption is not supported on this controller", ""};
const Expected Disabled = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED",
                           "Encryption is not enabled on the controller", ""};
const Expected OneButton = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
                            "The controller has been set up in One Button encryption mode",
                            "Disable One Button Encryption by performing a factory reset"};
// Shared by the controller and array tables. A logical drive asked directly gives the same reason
// with a different comment, "The logical drive is not encrypted", so the comment is what separates
// the two cases.
const Expected NoEncryptedOnController = {"ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES",
                                          "No encrypted volumes exist on the controller", ""};
const Expected Volatile = {"ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE",
                           "The encrypted volume have volatile keys enabled", ""};
// Expected both when a logical drive is asked and when the controller is asked with an encrypted
// drive below it. The two tables share this constant, so a change of wording has to hold for both.
const Expected LockedByControllerStatus = {
    "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
    "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)", ""};

// A named function because two tables use it: the drive table stores it directly as a prepare
// step, the controller table calls it after adding a drive.
void locked(RekeyRig& r)
{
    r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
}

// Rows with a single fault show that a step refuses. Rows with two faults fix the order of the
// steps, because the expected reason tells which one was met first.
TEST(RekeyAvailability, OnALogicalDriveStepByStep)
{
    // The drive attributes go in when the logical drive is created, while prepare runs afterwards
    // for changes to the controller, the array or a second volume.
    struct Case {
        const char* what;
        Attributes drive;
        std::function<void(RekeyRig&)> prepare;
        Expected expected;
    };
    // Rows that need no preparation still have to hold a callable: the loop calls prepare without
    // testing it, and an empty std::function would throw std::bad_function_call.
    const auto none = [](RekeyRig&) {};
    // Turns a list of attributes into a prepare step that sends them to the array of the rig it is
    // later given.
    const auto onArray = [](Attributes attributes) {
        // The capture has to be a copy. The parameter is gone once onArray returns, but the inner
        // lambda is called much later, from the loop, and a reference would dangle.
        return [attributes](RekeyRig& r) {
            for (const auto& a : attributes)
                r.array->Receive(Core::Attribute(a.first, a.second));
        };
    };
    // Order matters in the paired faults. The split-mirror primary array is also erasing, yet the
    // array type is the expected reason, so the type is tested before the array's status. Other
    // rows are counterparts that must pass: volume 9 has failed in both cache volume rows, but it
    // counts against the drive only when the primary association is set as well.
    const Case cases[] = {
        {"healthy and encrypted", {}, none, Available},
        {"not encrypted", {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}},
         // The shared filters are not reached: a bad controller does not show.
         [](RekeyRig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES", "The logical drive is not encrypted", ""}},
        {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, none,
         {"ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
          "The logical drive status is bad - ATTR_NAME_STATUS is FAILED", "Replace the failed drives/Run Heal Array"}},
        {"controller not OK", {}, [](RekeyRig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK", ""}},
        {"controller locked", {}, locked, LockedByControllerStatus},
        {"cache not OK", {}, [](RekeyRig& r) { r.drops("ATTR_NAME_CACHE_STATUS"); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK",
          "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)", ""}},
        {"its cache volume failed",
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}, {"ATTR_NAME_CACHE_LUN", "9"}},
         [](RekeyRig& r) { r.logicalDrive(9, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         {"ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK", "The ATTR_NAME_STATUS value of the cache volume is not OK",
          ""}},
        {"a cache volume named without the primary association", {{"ATTR_NAME_CACHE_LUN", "9"}},
         [](RekeyRig& r) { r.logicalDrive(9, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); }, Available},
        {"a split-mirror backup",
         {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}}, none,
         {"ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET",
          "The ATTR_NAME_LOGICAL_DRIVE_TYPE value of this logical drive is ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
          ""}},
        {"its array transforming", {},
         onArray({{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}}),
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING",
          "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE", "Wait for the transformation to complete"}},
        {"volatile keys",
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}},
         none, Volatile},
        {"a key backup running",
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}},
         none, {"ATTR_VALUE_UNAVAILABLE_REASON_VOLATILE_KEY_BACKUP_ACTIVE", "DEK backup or restore is in progress", ""}},
        {"no key action running",
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}},
         none, Available},
        {"a rapid parity initialization", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}}, none,
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
          "One or more volumes have a Rapid Parity Initialization in progress", "Wait for the RPI to complete"}},
        {"a split-mirror primary array", {},
         onArray({{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}}),
         {"ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
          "The array type is not supported for this operation - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, "
          "SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN",
          ""}},
        {"a cache array", {}, onArray({{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}),
         {"ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
          "The array type is not supported for this operation - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, "
          "SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN",
          ""}},
        {"its array initializing", {},
         onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}}),
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
          "A volume is initializing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE",
          "Wait for the initialization to complete"}},
        {"its array erasing", {}, onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}}),
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE",
          "The volume is erasing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE",
          "Wait for the erase to complete or cancel it"}},
        // The controller's own tests come first.
        {"encryption not supported", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         [](RekeyRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, NotSupported},
        {"encryption off", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         [](RekeyRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); }, Disabled},
        {"one-button mode", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         [](RekeyRig& r) {
             // The drive in this row has failed too. Without the one-button attribute it would
             // give the reason of the "failed" row, so getting OneButton shows that the
             // controller's mode is looked at before the drive's status.
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         OneButton},
    };
    for (const Case& c : cases) {
        // The checks sit in expectRefusal, so a failure is reported at the same few lines for each
        // row. The trace adds the row's name to the message.
        SCOPED_TRACE(c.what);
        // A new rig per row keeps one row's faults from leaking into the next.
        RekeyRig rig;
        // The drive has to exist before prepare runs, because the onArray steps dereference
        // r.array, which comes into being with a logical drive.
        const DevicePtr drive = rig.encryptedDrive(1, c.drive);
        c.prepare(rig);
        expectRefusal(applyTo(drive), c.expected);
    }
}

// Asked on the controller, the filter goes through the encrypted logical drives below it and hands
// back a drive's refusal as its own, with that drive's reason, comment and advice.
TEST(RekeyAvailability, OnAControllerEveryEncryptedLogicalDriveMustPass)
{
    struct Case {
        const char* what;
        std::function<void(RekeyRig&)> prepare;
        Expected expected;
    };
    const Case cases[] = {
        {"no logical drives", [](RekeyRig&) {}, NoEncryptedOnController},
        {"none encrypted",
         [](RekeyRig& r) {
             // Drive 1 says outright that encryption is off, while for drive 2 the row passes no
             // attributes. Both have to count as plaintext for this refusal to come out.
             r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}});
             r.logicalDrive(2, {});
         },
         NoEncryptedOnController},
        {"encrypted ones healthy beside a plaintext one",
         [](RekeyRig& r) {
             // Healthy encrypted drives stand on both sides of the failed plaintext one. If drive
             // 2 were tested like the others, its status would refuse the whole controller.
             r.encryptedDrive(1);
             // A plaintext drive is skipped, failed or not.
             r.logicalDrive(2, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
             r.encryptedDrive(3);
         },
         Available},
        {"one encrypted drive with volatile keys",
         [](RekeyRig& r) {
             r.encryptedDrive(1);
             r.encryptedDrive(2, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                   "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
             // Drive 3 would give the logical drive status reason. Expecting Volatile shows that
             // the refusal of drive 2 is the one reported and that the later failure does not
             // replace it.
             r.encryptedDrive(3, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         Volatile},
        {"encryption supported but off, a failed drive below",
         [](RekeyRig& r) {
             // Support is left in place and just the enabled attribute goes, which is what
             // separates Disabled from NotSupported. The failed drive below must not show through.
             r.drops("ATTR_NAME_ENCRYPTION_ENABLED");
             r.encryptedDrive(1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         Disabled},
        {"one-button mode", [](RekeyRig& r) {
             // With an encrypted drive present, the refusal cannot come from a lack of encrypted
             // volumes.
             r.encryptedDrive(1);
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         OneButton},
        // The drive's controller-status step finds the lock before the
        // controller's own lock-out step.
        {"locked with an encrypted drive",
         [](RekeyRig& r) {
             r.encryptedDrive(1);
             locked(r);
         },
         LockedByControllerStatus},
        {"self-test failed",
         [](RekeyRig& r) {
             // The drive is healthy, so the failed self-test is the one fault in this row.
             r.encryptedDrive(1);
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED",
          "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)",
          "Replace the controller"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyRig rig;
        c.prepare(rig);
        // The rig holds the controller as an object of its own type, so the generic device pointer
        // that the filter takes has to be fetched first. The array is passed as it is.
        expectRefusal(applyTo(rig.controller->getDevicePtr()), c.expected);
    }
}

// The table covers one array by itself; the part after the loop adds a second array to show that
// the search stops at the array's own drives.
TEST(RekeyAvailability, OnAnArrayItsOwnLogicalDrivesDecide)
{
    struct Case {
        const char* what;
        std::function<void(RekeyRig&)> prepare;
        Expected expected;
    };
    const Case cases[] = {
        {"an encrypted drive", [](RekeyRig& r) { r.encryptedDrive(1); }, Available},
        {"only plaintext drives",
         [](RekeyRig& r) {
             r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}});
         },
         // The comment names the controller also on an array.
         NoEncryptedOnController},
        {"an encrypted drive erasing the array",
         [](RekeyRig& r) {
             r.encryptedDrive(1);
             // The status goes to the array and not to drive 1, and the expected texts are those
             // of the drive table's row for an erasing array.
             r.array->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"));
         },
         {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE",
          "The volume is erasing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE",
          "Wait for the erase to complete or cancel it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyRig rig;
        // Has to come before prepare, since the erasing row writes to r.array and the final call
        // passes it. Drive 0 is given no encryption attributes and stays in each row as a
        // plaintext neighbour, which the first row shows to be no obstacle.
        rig.logicalDrive(0, {}); // makes the array
        c.prepare(rig);
        expectRefusal(applyTo(rig.array), c.expected);
    }
    // Another array's failing drive does not matter.
    RekeyRig rig;
    rig.encryptedDrive(1);
    // The second array hangs below the same controller. A filter that searched from the controller
    // down, instead of from the array asked, would come upon its failed drive and refuse.
    const DevicePtr other =
        SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::array(1, SchemaTest::mapOf(16, {2})))->getDevicePtr();
    const DevicePtr failed = SchemaTest::attach(other, SchemaTest::logicalDrive(2))->getDevicePtr();
    // Without this attribute the drive would be skipped as plaintext. The first check below would
    // then pass for the wrong reason, and the second would report that there are no encrypted
    // volumes.
    failed->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionOn));
    failed->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
    expectRefusal(applyTo(rig.array), Available);
    // The counter-check: drive 2 does cause a refusal when its own array is asked, so the pass
    // just above is due to the separation of the arrays and not to a harmless drive.
    EXPECT_EQ(reasonOf(applyTo(other)), "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK");
}

TEST(RekeyAvailability, NeverOnAPhysicalDrive)
{
    RekeyRig rig;
    // Gives the controller an encrypted volume, so the refusal below follows from the type of the
    // device asked and not from a lack of anything to re-key.
    rig.encryptedDrive(1);
    const DevicePtr drive = SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::drive(3))->getDevicePtr();
    expectRefusal(applyTo(drive), {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                                   "The controller does not re-key the data key of a physical drive", ""});
    // A 4K-native drive is refused before the controller is looked at.
    rig.drops("ATTR_NAME_ENCRYPTION_SUPPORTED");
    // Attached after encryption support was dropped. Had the controller been consulted first, the
    // reason would be the one in NotSupported instead of NOT_APPLICABLE.
    const DevicePtr native = SchemaTest::attach(
        rig.controller->getDevicePtr(),
        SchemaTest::make<Schema::PhysicalDrive4KN>("drive-handle", 4, Schema::PhysicalDrive::DATA_DRIVE))->getDevicePtr();
    // The reason equals that of the ordinary drive above, but the comment is empty, which shows
    // that a different step refused.
    expectRefusal(applyTo(native), {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "", ""});
}

// The logical drive hangs directly below the root, so a search for its controller finds none. The
// filter has to answer with a refusal here; just the reason is fixed, while comment and advice are
// left open.
TEST(RekeyAvailability, ADeviceWithoutAControllerIsRefused)
{
    const DevicePtr root = SchemaTest::newRoot();
    const DevicePtr drive = SchemaTest::attach(root, SchemaTest::logicalDrive(1))->getDevicePtr();
    EXPECT_EQ(reasonOf(applyTo(drive)), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
}

} // namespace
