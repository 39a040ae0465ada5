// The availability of encrypting a unit and of returning it to plaintext,
// each filter's steps as one table of fixture trees: the reason, comment
// and advice each case reports. Steps that run whatever was refused before
// show in cases that fail two tests at once.
#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"

#include "core/filters/Filter.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionUnitTest;

// Several different refusals share this reason, so in those cases the comment is what tells which
// test refused.
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* Disabled = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED";
constexpr const char* DisabledAdvice = "Initialize/Enable encryption on the controller";
constexpr const char* Ciphertext = "ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT";
// Also expected for a 4K-native physical drive that is not OK, although the text speaks of a
// volume.
constexpr const char* VolumeNotOk = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
constexpr const char* VolumeNotOkComment = "The volume status is not OK - ATTR_NAME_STATUS != OK";
constexpr const char* DriveNotOkComment = "The physical drive status is not OK - ATTR_NAME_STATUS != OK";
constexpr const char* Unsupported = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
// The wording for a logical drive, whose array is at fault. Asked on the array itself the text
// says "this array type", so the two have to be kept apart.
constexpr const char* ItsArrayType = "Cannot encode an array type - ATTR_NAME_ARRAY_TYPE is CACHE, "
                                     "SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN";
constexpr const char* ThisArrayType = "Cannot encode this array type - ATTR_NAME_ARRAY_TYPE is CACHE, "
                                      "SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN";
// Stands for a comment or an advice that the case does not expect.
constexpr const char* None = "";

// The logical drive lies in the first array, so a state set on that array also shows in the answer
// for the drive.
enum class Unit { LogicalDrive1, FirstArray, Drive, Native4k };

// One row of a filter table: the rig is prepared, the filter is asked about the unit, and all
// three texts of the answer are compared.
struct FilterCase {
    const char* what;
    Unit unit;
    // Changes a fresh rig before the filter is asked, so rows do not affect one another and can be
    // reordered.
    std::function<void(UnitRig&)> prepare;
    const char* reason; // "available" when offered
    const char* comment;
    const char* advice;
};

// Looks the unit up in the rig it is given. The rows name units by enumerator because their rigs
// do not exist yet when the table is built.
DevicePtr deviceOf(UnitRig& rig, Unit unit)
{
    switch (unit) {
    case Unit::LogicalDrive1:
        return rig.lds.at(1)->getDevicePtr();
    case Unit::FirstArray:
        return rig.first->getDevicePtr();
    case Unit::Drive:
        return rig.drive->getDevicePtr();
    case Unit::Native4k:
        return rig.native4k->getDevicePtr();
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new enumerator is left out.
    return DevicePtr();
}

// The operation is a template parameter, so encrypting and returning to plaintext are held to the
// same checks. Only the filter is asked; the operation itself is not performed.
template <class Operation>
void runFilterCases(const std::vector<FilterCase>& cases)
{
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        c.prepare(rig);
        // The temporary operation lives until the end of this statement, so its filter can be used
        // within it. The answer is kept by value for the checks below.
        const Core::FilterReturn answer = Operation().pFilter()->applyImpl(deviceOf(rig, c.unit));
        EXPECT_EQ(reasonOf(answer), c.reason);
        EXPECT_EQ(answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // Compared separately from the reason because the two may come from different tests. With
        // encryption off and a failed logical drive, encoding reports the drive's status as the
        // reason but keeps the advice to enable encryption.
        EXPECT_EQ(answer.getValueFor("ATTR_NAME_FIX_ADVICE"), c.advice);
    }
}

const auto nothing = [](UnitRig&) {};
// Removes the attribute instead of setting it to a false value, so a controller that does not
// mention encryption counts as having it disabled.
const auto encryptionOff = [](UnitRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); };
// Only the two pointers are captured, not the text behind them, so the arguments have to outlive
// the table. String literals do.
std::function<void(UnitRig&)> firstArrayIs(const char* name, const char* value)
{
    return [name, value](UnitRig& r) { UnitRig::set(r.first, {{name, value}}); };
}
// Keeps its own copy of the attributes and looks the device up when it runs, since each case has
// its own rig.
std::function<void(UnitRig&)> unitSays(Unit unit, const Attributes& attributes)
{
    return [unit, attributes](UnitRig& r) { UnitRig::set(deviceOf(r, unit), attributes); };
}
// Runs the first change and then the second on the same rig. This builds the cases in which two
// tests fail, and those that need an encrypted unit before something else is wrong with it.
std::function<void(UnitRig&)> both(std::function<void(UnitRig&)> a, std::function<void(UnitRig&)> b)
{
    return [a, b](UnitRig& r) {
        a(r);
        b(r);
    };
}
// Used for logical and physical drives alike, and for the cache volume. What differs is the reason
// and comment the filter gives.
const Attributes NotOk = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}};

TEST(EncryptionUnitFilters, Encoding)
{
    // Most rows break one condition on an otherwise eligible unit, so the reported reason points
    // to a single test. The rows that break two show which test has the last word: its reason and
    // comment replace the earlier ones.
    runFilterCases<Operations::WriteSetEncryptionEncode>({
        {"plaintext logical drive", Unit::LogicalDrive1, nothing, "available", None, None},
        {"plaintext array", Unit::FirstArray, nothing, "available", None, None},
        {"plaintext physical drive", Unit::Drive, nothing, "available", None, None},
        {"one-button mode", Unit::LogicalDrive1,
         [](UnitRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode",
         "Disable One Button Encryption by performing a factory reset"},
        {"encryption disabled", Unit::LogicalDrive1, encryptionOff, Disabled,
         "Encryption is not enabled on the controller", DisabledAdvice},
        {"encrypted logical drive", Unit::LogicalDrive1, [](UnitRig& r) { r.encrypt({1}); }, Ciphertext,
         "The volume is already encrypted", None},
        // The drive's status is told after any earlier refusal, whose
        // advice stays.
        {"logical drive not OK, encryption disabled", Unit::LogicalDrive1,
         both(encryptionOff, unitSays(Unit::LogicalDrive1, NotOk)), VolumeNotOk, VolumeNotOkComment, DisabledAdvice},
        {"logical drive of a cache array", Unit::LogicalDrive1,
         firstArrayIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"), Unsupported, ItsArrayType, None},
        {"logical drive of a split-mirror primary", Unit::LogicalDrive1,
         firstArrayIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"), Unsupported,
         ItsArrayType, None},
        {"logical drive of an initializing array", Unit::LogicalDrive1,
         firstArrayIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
         "An array has an initializing logical drive", "Wait for the initialization to complete"},
        {"a sibling's stripe too large to transform", Unit::LogicalDrive1,
         [](UnitRig& r) {
             // The flag is set on drive 2 while the filter is asked about drive 1, so the test has
             // to go over all the logical drives of the array and not just the unit.
             UnitRig::set(r.lds.at(2), {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                         "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
         "A logical drive in the array has a stripe size too large to transform", None},
        {"cached by a failed cache volume", Unit::LogicalDrive1,
         [](UnitRig& r) {
             // Drive 1 names its cache volume by the number 3, and the status of logical drive 3
             // is then set to failed. The filter has to follow that number. Drive 1 itself stays
             // OK, so its own status test cannot be what refuses.
             UnitRig::set(r.lds.at(1), {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                                        {"ATTR_NAME_CACHE_LUN", "3"}});
             UnitRig::set(r.lds.at(3), NotOk);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK", "The ATTR_NAME_STATUS value of the cache volume is not OK",
         None},
        {"split-mirror backup logical drive", Unit::LogicalDrive1,
         unitSays(Unit::LogicalDrive1,
                  {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET",
         "The ATTR_NAME_LOGICAL_DRIVE_TYPE value of this logical drive is ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
         None},
        {"locked controller", Unit::LogicalDrive1,
         [](UnitRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
         "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)",
         None},
        // The array's type is told after any earlier refusal.
        {"cache array, encryption disabled", Unit::FirstArray,
         both(encryptionOff, firstArrayIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE")), Unsupported,
         ThisArrayType, DisabledAdvice},
        {"erasing array", Unit::FirstArray, firstArrayIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE", "The array has an erasing logical drive",
         "Wait for the erase to complete, or cancel the erase"},
        {"array with nothing left to encrypt", Unit::FirstArray,
         [](UnitRig& r) {
             // Drives 0 and 2 are encrypted, and drive 1 is plaintext but failed, so none can be
             // encrypted. The array then reports ciphertext although one drive is not encrypted,
             // which is why the comment adds "or not applicable".
             r.encrypt({0, 2});
             UnitRig::set(r.lds.at(1), NotOk);
         },
         Ciphertext, "All volumes are already encrypted or not applicable", None},
        {"encrypted physical drive", Unit::Drive,
         unitSays(Unit::Drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}}),
         Ciphertext, "The physical drive is already encrypted", None},
        {"physical drive not OK, encryption disabled", Unit::Drive, both(encryptionOff, unitSays(Unit::Drive, NotOk)),
         NotApplicable, DriveNotOkComment, DisabledAdvice},
        {"4K-native drive", Unit::Native4k, nothing, NotApplicable, None, None},
        {"4K-native drive not OK", Unit::Native4k, unitSays(Unit::Native4k, NotOk), VolumeNotOk, VolumeNotOkComment,
         None},
    });
}

// A missing state is read in opposite ways: a logical drive without an encryption state may be
// returned to plaintext, while a physical drive without its encrypted attribute is refused as not
// encrypted.
TEST(EncryptionUnitFilters, ReturningToPlaintext)
{
    // Encrypts the whole first array, so that the rows on array type, status or lock are not
    // refused for lack of an encrypted volume.
    const auto encrypted = [](UnitRig& r) { r.encrypt({0, 1, 2}); };
    // A physical drive states its encryption in an attribute of its own, so encrypting logical
    // drives through the rig would not make it eligible.
    const auto encryptedDrive =
        unitSays(Unit::Drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}});
    // The order of tests differs from encoding. With encryption disabled and a failed physical
    // drive, encoding reports the drive's status, while here the answer stays at encryption
    // disabled. A 4K-native drive is refused without comment or advice even when encryption is
    // disabled, so that state does not show in its answer.
    runFilterCases<Operations::WriteSetEncryptionDisableOnUnit>({
        {"encrypted logical drive", Unit::LogicalDrive1, encrypted, "available", None, None},
        {"array with an encrypted logical drive", Unit::FirstArray, [](UnitRig& r) { r.encrypt({2}); }, "available",
         None, None},
        {"encrypted physical drive", Unit::Drive, encryptedDrive, "available", None, None},
        {"plaintext logical drive", Unit::LogicalDrive1, nothing, NotApplicable, "The volume is not encrypted", None},
        {"logical drive without an encryption state", Unit::LogicalDrive1,
         [](UnitRig& r) { r.lds.at(1)->Clear(EncryptionName); }, "available", None, None},
        {"plaintext logical drive not OK", Unit::LogicalDrive1, unitSays(Unit::LogicalDrive1, NotOk), VolumeNotOk,
         VolumeNotOkComment, None},
        // The drive tests are not reached.
        {"encryption disabled, drive not OK", Unit::Drive, both(encryptionOff, unitSays(Unit::Drive, NotOk)), Disabled,
         "Encryption is not enabled on the controller", DisabledAdvice},
        {"physical drive not encrypted", Unit::Drive, nothing, NotApplicable, "The physical drive is not encrypted",
         None},
        {"physical drive said not encrypted", Unit::Drive,
         unitSays(Unit::Drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_FALSE"}}),
         NotApplicable, "The physical drive is not encrypted", None},
        {"physical drive not OK nor encrypted", Unit::Drive, unitSays(Unit::Drive, NotOk), NotApplicable,
         DriveNotOkComment, None},
        {"4K-native drive, encryption disabled", Unit::Native4k, encryptionOff, NotApplicable, None, None},
        {"logical drive of a cache array", Unit::LogicalDrive1,
         both(encrypted, firstArrayIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE")), Unsupported,
         ItsArrayType, None},
        {"split-mirror backup array", Unit::FirstArray,
         both(encrypted, firstArrayIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP")),
         Unsupported, ThisArrayType, None},
        {"initializing array", Unit::FirstArray,
         both(encrypted, firstArrayIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE")),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
         "The array has an initializing logical drive", "Wait for the initialization to complete"},
        {"logical drive of an erasing array", Unit::LogicalDrive1,
         both(encrypted, firstArrayIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE")),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE", "An array has an erasing logical drive",
         "Wait for the erase to complete, or cancel the erase"},
        {"array with nothing encrypted", Unit::FirstArray, nothing, NotApplicable, "No volumes are encrypted", None},
        // Unlike encrypting, no stripe test.
        {"a sibling's stripe too large to transform", Unit::LogicalDrive1,
         both(encrypted, unitSays(Unit::LogicalDrive1, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                                          "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}})),
         "available", None, None},
        {"encrypted logical drive, controller locked", Unit::LogicalDrive1,
         both(encrypted,
              [](UnitRig& r) {
                  // The volumes are encrypted first, which leaves the lock as the only ground for
                  // refusal. Encoding reports the same reason and comment for a locked controller.
                  r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
              }),
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
         "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)",
         None},
    });
}

} // namespace
