// The volatile-key actions: the filter's steps for logical and physical
// drives as one table, the drive-features buffer each action and each
// drive option sends, the actions the capability offers and the visit
// holds to, the refusals with nothing sent, and the missing-key test.
#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionUnitTest;
using E = Encryption;
using VolatileKey = Operations::WriteSetEncryptionVolatileKey;

constexpr uint32_t DriveFeatures = 0x22;
constexpr const char* Action = "ATTR_NAME_VOLATILE_KEY_ACTION";
constexpr const char* Backup = "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP";
constexpr const char* Restore = "ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE";
constexpr const char* Remove = "ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE";
constexpr const char* KeyOption = "ATTR_NAME_VOLATILE_KEY";
constexpr const char* Comment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* Volatile = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE";
constexpr const char* VolatileTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE";
constexpr const char* VolatileStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
constexpr const char* BackupState = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP";
constexpr const char* BackedUp = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE";
constexpr const char* NotBackedUp = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_FALSE";
constexpr const char* KeyWait = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT";
constexpr const char* KeyWaitTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE";
constexpr const char* WithoutKey = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY";
// A physical drive's volatile keys, as the physical-drive read publishes them.
constexpr const char* PdVolatile = "ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE";
constexpr const char* PdVolatileTrue = "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE";

// One drive-features request: selector (wFeature), value (wOption), drive
// number and unit kind.
struct Request {
    uint32_t selector, value, number, kind;
    // Comparing vectors of requests in EXPECT_EQ needs this. All four fields count, so a right
    // action sent to the wrong drive does not pass.
    bool operator==(const Request& o) const
    {
        return selector == o.selector && value == o.value && number == o.number && kind == o.kind;
    }
};

// GoogleTest prints a request through this when a comparison fails. It has to stay in the
// namespace of Request, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Request& r)
{
    return out << "{" << r.selector << "," << r.value << ", drive " << r.number << ", kind " << r.kind << "}";
}

// Every logical drive encrypted with volatile keys not backed up and no key
// action running, the physical drive encrypted with its volatile option
// reported, keys from a key manager, the crypto officer logged in.
struct VolatileRig : UnitRig {
    VolatileRig()
    {
        // All four, across both arrays: drive 3 belongs to the second, which lets the rows tell a
        // volume of the same array from one of another.
        encrypt({0, 1, 2, 3});
        for (auto& ld : lds)
            set(ld.second, {{Volatile, VolatileTrue},
                            {BackupState, NotBackedUp},
                            {VolatileStatus, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}});
        set(drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"},
                    {PdVolatile, PdVolatileTrue}});
        // With a local key manager the filter refuses logical and physical drives alike, so this
        // has to be off for its later steps to be reached.
        says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"}});
        loginAs(E::CRYPTO_OFFICER);
        engine->clearSets();
    }
    // Cuts each drive-features buffer into 16-bit fields at 20 and 22 and 32-bit ones at 24 and
    // 28. The read at 22 runs on into the drive number, which the mask removes: a restore of drive
    // 1 has 01 00 01 00 01 00 00 00 from byte 20, the read at 22 gives 0x00010001 and the mask
    // leaves 1. Buffers must hold at least 32 bytes.
    std::vector<Request> requests() const
    {
        std::vector<Request> found;
        for (const auto& set : engine->sets(DriveFeatures))
            found.push_back({Sim::le32At(set.data, 20) & 0xFFFF, Sim::le32At(set.data, 22) & 0xFFFF,
                             Sim::le32At(set.data, 24), Sim::le32At(set.data, 28)});
        return found;
    }
};

// One operation per call, so no argument is carried over from one visit to the next.
template <class Device>
Core::OperationReturn perform(Device& device, const Attributes& given)
{
    VolatileKey operation;
    setArguments(operation, given);
    return operation.visit(device);
}

// Each row starts from a rig the filter accepts and changes what its step looks at. The number in
// front of a label is the step, and P marks the physical drive's own sequence.
TEST(VolatileKeyFilter, StepsByDeviceKind)
{
    struct Case {
        const char* what;
        bool physical;
        std::function<void(VolatileRig&)> prepare;
        // Null means the filter accepts; the loop then expects "available".
        const char* reason;
        const char* comment; // not looked at when null
    };
    using Rig = VolatileRig;
    // Makes a prepare function that sets attributes on logical drive 1, the one the filter is
    // asked about. The inner lambda holds its own copy because the parameter of the outer one is
    // gone by the time the row runs.
    const auto onDrive = [](Attributes a) { return [a](Rig& r) { Rig::set(r.lds.at(1), a); }; };
    // Both texts belong to one situation, another volume of the array missing its key; which one
    // comes depends on whether the drive asked about is backed up.
    const char* notBackedUpComment = "When the array has one or more vols with missing keys, the only action available "
                                     "is restore, but this volume is not backed up on a key server";
    const char* backedUpComment = "When the array has one or more vols with missing keys, the only action available "
                                  "is restore, but this volume is already backed up on a key server";
    const char* transforming = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING";
    // The first array holds logical drive 1, so this puts the drive asked about in a transforming
    // array.
    const auto arrayTransforming = [](Rig& r) {
        Rig::set(r.first, {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}});
    };
    // The missing-key step looks at volumes of the same array: drive 2 without its key blocks
    // drive 1, drive 3 in the other array does not. A drive missing its own key is still accepted
    // when it is backed up and waiting for that key, since restore then applies to it.
    const Case cases[] = {
        {"logical drive", false, [](Rig&) {}, nullptr, nullptr},
        {"2 one-button mode", false,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", nullptr},
        {"3 nobody logged in", false, [](Rig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", nullptr},
        {"3 login idle 1200 s", false, [](Rig& r) { r.idle(1200); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
         nullptr},
        {"4 the user lacks the drive-features right", false, [](Rig& r) {
             // The crypto officer is logged out first so that the user's rights are the ones
             // judged. ASSERT_TRUE compiles here because the lambda returns nothing; on failure it
             // leaves the lambda only, not the test.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason, "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"5 controller not OK", false, [](Rig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", nullptr},
        {"6 split-mirror backup", false,
         onDrive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET", nullptr},
        {"8 keys not volatile", false, onDrive({{Volatile, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"}}),
         NotApplicable, "DEKs are not volatile"},
        {"9 a backup running", false,
         onDrive({{VolatileStatus, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}}), NotApplicable,
         "DEK backup is in progress"},
        {"10 local key manager", false, [](Rig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE", ""},
        {"11 array transforming", false, arrayTransforming, transforming,
         "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE"},
        {"11 transforming, backed up but has its key", false, [&](Rig& r) {
             arrayTransforming(r);
             // Being backed up does not get a drive past a transforming array by itself. The next
             // row adds the missing key and the key wait, and is accepted.
             Rig::set(r.lds.at(1), {{BackupState, BackedUp}});
         },
         transforming, nullptr},
        // The one drive a transforming array still offers it on.
        {"11 transforming, backed up and missing its key", false, [&](Rig& r) {
             arrayTransforming(r);
             Rig::set(r.lds.at(1), {{BackupState, BackedUp}, {"ATTR_NAME_STATUS", WithoutKey}, {KeyWait, KeyWaitTrue}});
         },
         nullptr, nullptr},
        {"12 another volume misses its key, this one not backed up", false,
         [](Rig& r) { Rig::set(r.lds.at(2), {{"ATTR_NAME_STATUS", WithoutKey}}); }, NotApplicable, notBackedUpComment},
        {"12b another volume misses its key, this one backed up", false,
         [](Rig& r) {
             Rig::set(r.lds.at(2), {{"ATTR_NAME_STATUS", WithoutKey}});
             Rig::set(r.lds.at(1), {{BackupState, BackedUp}});
         },
         NotApplicable, backedUpComment},
        {"12b it misses its key itself and is backed up", false,
         onDrive({{BackupState, BackedUp}, {"ATTR_NAME_STATUS", WithoutKey}, {KeyWait, KeyWaitTrue}}), nullptr, nullptr},
        {"12 a volume of another array misses its key", false,
         [](Rig& r) { Rig::set(r.lds.at(3), {{"ATTR_NAME_STATUS", WithoutKey}}); }, nullptr, nullptr},
        {"13 a caching drive", false, onDrive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_ORVANE", "Volatile Key not applicable to Orvane"},
        {"13 failed", false, onDrive({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK", "The logical drive status is not OK."},
        {"physical drive", true, [](Rig&) {}, nullptr, nullptr},
        // No login or right is asked for a physical drive.
        {"P nobody logged in", true, [](Rig& r) { Encryption(*r.controller).Logout(); }, nullptr, nullptr},
        {"P1 one-button mode", true,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", nullptr},
        {"P2 controller not OK", true, [](Rig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", nullptr},
        {"P3 encryption not supported", true, [](Rig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", nullptr},
        {"P4 drive failed", true, [](Rig& r) { Rig::set(r.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         NotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK"},
        {"P5 not encrypted", true, [](Rig& r) { r.drive->Clear("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"); }, NotApplicable,
         "The physical drive is not encrypted"},
        {"P6 volatile option not reported", true, [](Rig& r) { r.drive->Clear(PdVolatile); }, NotApplicable,
         "The physical drive is not volatile"},
        {"P6 volatile keys reported off", true,
         [](Rig& r) { Rig::set(r.drive, {{PdVolatile, "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"}}); },
         NotApplicable, "The physical drive is not volatile"},
        // No reader publishes this name: only the one above makes the drive
        // volatile (with it the operation was never offered on a drive).
        {"P6 volatile under a name no reader publishes", true,
         [](Rig& r) {
             // The rig sets this attribute, and the drive would be accepted through it if it were
             // not cleared first.
             r.drive->Clear(PdVolatile);
             Rig::set(r.drive, {{"ATTR_NAME_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         NotApplicable, "The physical drive is not volatile"},
        {"P7 local key manager", true, [](Rig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE", ""},
        {"P8 locked", true,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolatileRig rig;
        c.prepare(rig);
        const DevicePtr device = c.physical ? rig.drive->getDevicePtr() : rig.lds.at(1)->getDevicePtr();
        // The filter is asked directly, so the checks a visit makes for itself, such as its
        // time-out failure, play no part.
        const Core::FilterReturn result = VolatileKey().pFilterImpl()->applyImpl(device);
        EXPECT_EQ(c.reason ? c.reason : "available", reasonOf(result));
        // An empty expected text is a check too: the two local-key-manager rows require the
        // comment to read as empty, which null would leave unlooked at.
        if (c.comment != nullptr) {
            EXPECT_EQ(c.comment, result.getValueFor(Comment));
        }
    }
    // Neither drive kind: refused.
    VolatileRig rig;
    const Core::FilterReturn onArray = VolatileKey().pFilterImpl()->applyImpl(rig.first->getDevicePtr());
    EXPECT_EQ(NotApplicable, reasonOf(onArray));
    EXPECT_EQ("Not a logical or physical drive", onArray.getValueFor(Comment));
}

// Selector 1 carries a key action for a logical drive, with value 0 for backup, 1 for restore and
// 2 for remove. Selector 0 carries the physical drive's option, 1 for on and 0 for off. A text
// that is not the TRUE value, such as "on", is sent as off and not refused.
TEST(VolatileKey, TheBufferOfEachActionAndOption)
{
    const struct {
        const char* what;
        bool physical;
        // Set on logical drive 1 before the visit, which takes only an action that the drive's
        // state offers: restore needs a backup and a key wait, remove needs a backup.
        Attributes state;
        Attributes given;
        Request sent;
    } cases[] = {
        {"backup", false, {}, {{Action, Backup}}, {1, 0, 1, 0}},
        {"restore", false, {{BackupState, BackedUp}, {KeyWait, KeyWaitTrue}, {"ATTR_NAME_STATUS", WithoutKey}},
         {{Action, Restore}}, {1, 1, 1, 0}},
        {"remove", false, {{BackupState, BackedUp}}, {{Action, Remove}}, {1, 2, 1, 0}},
        {"option on", true, {}, {{KeyOption, "ATTR_VALUE_VOLATILE_KEY_TRUE"}}, {0, 1, 5, 1}},
        {"option off", true, {}, {{KeyOption, "ATTR_VALUE_VOLATILE_KEY_FALSE"}}, {0, 0, 5, 1}},
        {"option, another text", true, {}, {{KeyOption, "on"}}, {0, 0, 5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VolatileRig rig;
        UnitRig::set(rig.lds.at(1), c.state);
        const Core::OperationReturn result = c.physical ? perform(*rig.drive, c.given) : perform(*rig.lds.at(1), c.given);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        EXPECT_EQ(std::vector<Request>{c.sent}, rig.requests());
        const auto sets = rig.engine->sets(DriveFeatures);
        ASSERT_EQ(1u, sets.size());
        // No row gives a password, so the one in the buffer is that of the open crypto-officer
        // login.
        EXPECT_EQ(CryptoPassword, Sim::textAt(sets[0].data, 0, 16));
    }
}

// Nothing is sent in any row, but the status tells the cases apart. An action not on offer is an
// invalid argument, a visit with nothing to do is a success, and an expired login or a refusal by
// the filter is a failure.
TEST(VolatileKey, RefusalsAndNothingToDo)
{
    // A logical drive whose keys are not volatile ends in success although the filter refuses such
    // a drive, so the visit settles that case itself. A physical drive without the volatile
    // attribute does end in the filter's failure.
    const struct {
        const char* what;
        bool physical;
        std::function<void(VolatileRig&)> prepare;
        Attributes given;
        const char* status;
        // Empty where no argument is at fault. It is compared in every row, so a success must not
        // name an argument either.
        const char* argument;
        const char* reason;
    } cases[] = {
        {"an action outside the three", false, [](VolatileRig&) {}, {{Action, "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP "}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action, ""},
        // The three texts the drive's state does not offer.
        {"a restore of a drive not backed up", false, [](VolatileRig&) {}, {{Action, Restore}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action, ""},
        {"a second backup", false, [](VolatileRig& r) { UnitRig::set(r.lds.at(1), {{BackupState, BackedUp}}); },
         {{Action, Backup}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Action, ""},
        {"no action", false, [](VolatileRig&) {}, {}, "ATTR_VALUE_STATUS_SUCCESS", "", ""},
        {"keys not volatile", false,
         [](VolatileRig& r) { UnitRig::set(r.lds.at(1), {{Volatile, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"}}); },
         {{Action, Backup}}, "ATTR_VALUE_STATUS_SUCCESS", "", ""},
        {"no option", true, [](VolatileRig&) {}, {}, "ATTR_VALUE_STATUS_SUCCESS", "", ""},
        // The time-out is asked first, an action given or not.
        {"no login", false, [](VolatileRig& r) { Encryption(*r.controller).Logout(); }, {},
         "ATTR_VALUE_STATUS_FAILURE", "", TimeoutFailure},
        {"expired login", false, [](VolatileRig& r) { r.idle(1200); }, {{Action, Backup}}, "ATTR_VALUE_STATUS_FAILURE", "",
         TimeoutFailure},
        {"expired login, physical drive", true, [](VolatileRig& r) { r.idle(1200); },
         {{KeyOption, "ATTR_VALUE_VOLATILE_KEY_TRUE"}}, "ATTR_VALUE_STATUS_FAILURE", "", TimeoutFailure},
        {"refused by the filter", false, [](VolatileRig& r) {
             // The same state as the filter's step 10. Its refusal leaves the failure reason
             // empty, unlike the time-out rows above.
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         {{Action, Backup}}, "ATTR_VALUE_STATUS_FAILURE", "", ""},
        {"physical drive refused by the filter", true, [](VolatileRig& r) { r.drive->Clear(PdVolatile); },
         {{KeyOption, "ATTR_VALUE_VOLATILE_KEY_TRUE"}}, "ATTR_VALUE_STATUS_FAILURE", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VolatileRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = c.physical ? perform(*rig.drive, c.given) : perform(*rig.lds.at(1), c.given);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.argument, result.getValueFor(ArgumentName));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        EXPECT_TRUE(rig.requests().empty());
    }
}

// The capability and the visit go together: an action missing from this line is refused by the
// visit as an invalid argument. Backup is offered until the keys are backed up, remove after that,
// and restore only while the drive also waits for its key.
TEST(VolatileKey, CapabilityByBackupState)
{
    const std::string actions = std::string(Action) + ":";
    const struct {
        const char* what;
        Attributes state;
        // The whole expected line, with the actions in order and (d) after the marked one. With a
        // backup and no key wait, remove stands alone and has no mark.
        std::string line;
    } cases[] = {
        {"not backed up", {}, actions + " " + Backup + "(d)"},
        {"backed up, waiting for its key", {{BackupState, BackedUp}, {KeyWait, KeyWaitTrue}},
         actions + " " + Restore + "(d) " + Remove},
        {"backed up", {{BackupState, BackedUp}}, actions + " " + Remove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VolatileRig rig;
        UnitRig::set(rig.lds.at(1), c.state);
        const auto capability = VolatileKey().getCapabilityPtr(rig.lds.at(1)->getDevicePtr());
        EXPECT_EQ(std::vector<std::string>{c.line}, ConfigTest::capabilityLines(*capability));
    }
    // The rig sets no backup state on the physical drive, and it gets the same line as a logical
    // drive that is not backed up.
    VolatileRig rig;
    EXPECT_EQ(std::vector<std::string>{actions + " " + Backup + "(d)"},
              ConfigTest::capabilityLines(*VolatileKey().getCapabilityPtr(rig.drive->getDevicePtr())));
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", VolatileKey().nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, VolatileKey().eTypeImpl());
}

// The answer depends on where the search starts: an array covers its own logical drives, the
// controller those of both arrays.
TEST(VolatileKey, MissingKeysInArray)
{
    VolatileRig rig;
    EXPECT_FALSE(VolatileKey::hasMissingKeysInArray(rig.first->getDevicePtr()));
    // The status alone marks the key as missing; no key wait is set. Drive 3 is in the second
    // array, so the first still answers false.
    UnitRig::set(rig.lds.at(3), {{"ATTR_NAME_STATUS", WithoutKey}});
    EXPECT_FALSE(VolatileKey::hasMissingKeysInArray(rig.first->getDevicePtr()));
    EXPECT_TRUE(VolatileKey::hasMissingKeysInArray(rig.second->getDevicePtr()));
    EXPECT_TRUE(VolatileKey::hasMissingKeysInArray(rig.controller->getDevicePtr()));
    // A device without logical drives, and none.
    EXPECT_FALSE(VolatileKey::hasMissingKeysInArray(rig.drive->getDevicePtr()));
    // A null pointer is an accepted argument and answers false.
    EXPECT_FALSE(VolatileKey::hasMissingKeysInArray(DevicePtr()));
}

} // namespace
