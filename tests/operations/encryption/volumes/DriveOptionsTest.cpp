// Switching volatile data keys: the filter's steps for logical drives,
// arrays and physical drives as one table, the logical-drive tests on
// their own, the drive-features buffer each visit sends, an array visit
// over several ids (an unknown one, one of another kind of device, one the
// tests refuse), the argument and login refusals with nothing sent, and
// the capability.
#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionUnitTest;
using E = Encryption;
using Options = Operations::WriteSetEncryptionDriveOptions;

// Selects the drive-features requests in the engine's record, and is also the sub-command one test
// has the engine refuse.
constexpr uint32_t DriveFeatures = 0x22;
constexpr const char* VolatileKey = "ATTR_NAME_VOLATILE_KEY";
constexpr const char* KeysOn = "ATTR_VALUE_VOLATILE_KEY_TRUE";
constexpr const char* KeysOff = "ATTR_VALUE_VOLATILE_KEY_FALSE";
constexpr const char* KeyAction = "ATTR_NAME_VOLATILE_KEY_ACTION";
constexpr const char* Backup = "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP";
constexpr const char* Comment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
// An idle drive has this attribute with the value below. A drive without the attribute is refused
// just like one with a key action running.
constexpr const char* VolatileStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
constexpr const char* Idle = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP";
// This status passes the tests made on a single logical drive but fails the later look at its
// whole array, so both outcomes appear in the tables below.
constexpr const char* WithoutKey = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY";

// One drive-features request as the engine received it.
struct Feature {
    // The order of the fields matters: the expected rows below fill them by position, as in {1, 3,
    // 2, 0, 0, password}.
    uint32_t feature, option, number, type, role;
    std::string password;
    // Needed to compare whole vectors of requests. The password takes part, so a request sent with
    // another password does not match.
    bool operator==(const Feature& o) const
    {
        return feature == o.feature && option == o.option && number == o.number && type == o.type && role == o.role &&
               password == o.password;
    }
};

// Lets the test library print a request when a comparison fails. The password is left out, so two
// requests that differ only in it print alike.
std::ostream& operator<<(std::ostream& out, const Feature& f)
{
    return out << "{" << f.feature << "," << f.option << ", drive " << f.number << ", type " << f.type << ", role "
               << f.role << "}";
}

// Every logical drive encrypted and idle, the physical drive encrypted, a
// key manager holding the keys, the crypto officer logged in.
struct OptionsRig : UnitRig {
    // Brings the devices to a state in which the filter accepts a logical drive, the array and the
    // physical drive alike; each case then spoils one thing.
    OptionsRig()
    {
        encrypt({0, 1, 2, 3});
        // Without this status every logical drive would be refused as having a key action in
        // progress.
        for (auto& ld : lds)
            set(ld.second, {{VolatileStatus, Idle}});
        set(drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}});
        // With standalone mode enabled the filter refuses the physical drive, so the rig turns it
        // off.
        says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"}});
        loginAs(E::CRYPTO_OFFICER);
        // Comes last, after the login, so that the engine's record begins with what the test
        // itself sends.
        engine->clearSets();
    }
    // Decodes the engine's record into requests, oldest first as the engine lists them. Refused
    // requests are in it too, which the test of a failed array visit relies on.
    std::vector<Feature> features() const
    {
        std::vector<Feature> found;
        // Feature and option are 16-bit fields side by side, so each 32-bit read is masked. With
        // bytes 01 00 03 00 from offset 20 and drive 2 at offset 24, the read at 22 gives
        // 0x00020003, and the mask leaves option 3. The password takes the first 16 bytes, the
        // role the word after it.
        for (const auto& set : engine->sets(DriveFeatures))
            found.push_back({Sim::le32At(set.data, 20) & 0xFFFF, Sim::le32At(set.data, 22) & 0xFFFF,
                             Sim::le32At(set.data, 24), Sim::le32At(set.data, 28), Sim::le32At(set.data, 16),
                             Sim::textAt(set.data, 0, 16)});
        return found;
    }
    // Applies the filter alone, with no arguments set and nothing sent; the kind of device passed
    // decides which steps run.
    Core::FilterReturn filter(const DevicePtr& device) { return Options().pFilterImpl()->applyImpl(device); }
};

// A template so that visit is called with the device's own type, be it a logical drive, an array
// or a physical drive. The arguments have to be set before the visit, which reads them.
template <class Device>
Core::OperationReturn perform(Device& device, const Attributes& given)
{
    Options operation;
    setArguments(operation, given);
    return operation.visit(device);
}

// One table for three kinds of device. Cases with a plain number are tried on whichever kind is
// named; those marked P concern steps tried on the physical drive.
TEST(DriveOptionsFilter, StepsByDeviceKind)
{
    // Logical stands for logical drive 1, OfArray for the rig's first array and Physical for its
    // physical drive. A case has to change that very device, or one it depends on, to have an
    // effect.
    enum Kind { Logical, OfArray, Physical };
    // A null reason means the filter accepts the device. An empty comment is still compared, so ""
    // demands that none is given.
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(OptionsRig&)> prepare;
        const char* reason;
        const char* comment; // not looked at when null
    };
    using Rig = OptionsRig;
    const auto none = [](Rig&) {};
    // Shared by two cases: the text is the same whether the drive asked about or another drive of
    // its array lacks the key.
    const char* missingKey = "Can't modify volatile keys when there is a volume in the array with a missing key";
    const Case cases[] = {
        {"logical drive", Logical, none, nullptr, nullptr},
        {"array", OfArray, none, nullptr, nullptr},
        {"physical drive", Physical, none, nullptr, nullptr},
        {"1 encryption disabled", Logical,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", ""},
        {"2 one-button mode", Physical,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE", nullptr},
        {"3 nobody logged in", OfArray, [](Rig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", nullptr},
        {"3 login idle 1200 s", Physical, [](Rig& r) { r.idle(1200); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", nullptr},
        // The user's role lacks the drive-features right.
        {"4 user", Logical, [](Rig& r) {
             // The rig has logged the crypto officer in, so that login is dropped before the
             // user's. A failed assertion leaves only the lambda, and the checks after it still
             // run.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason, nullptr},
        {"5 controller not OK", OfArray, [](Rig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", nullptr},
        {"6 locked", Logical,
         [](Rig& r) { r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED", nullptr},
        {"P3 self-test failed", Physical, [](Rig& r) {
             // Changed on the controller, not on the drive: the physical drive's steps look at the
             // controller's attributes as well.
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED", nullptr},
        {"P4 drive not OK", Physical, [](Rig& r) { Rig::set(r.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         NotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK"},
        {"P5 drive not encrypted", Physical,
         [](Rig& r) { r.drive->Clear("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"); }, NotApplicable,
         "The physical drive is not encrypted"},
        {"P5b the volatile drive", Physical,
         [](Rig& r) {
             // The attribute name here contains PHYSICAL_DRIVE; the case after this one sets the
             // shorter name and expects the drive to be accepted. Mixing up the two would turn
             // both results round.
             Rig::set(r.drive, {{"ATTR_NAME_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_PHYSICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         NotApplicable, "The physical drive is volatile"},
        // The attribute the drive reader publishes does not refuse it.
        {"P5b volatile keys as read", Physical,
         [](Rig& r) {
             Rig::set(r.drive, {{"ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         nullptr, nullptr},
        {"P6 local key manager", Physical,
         [](Rig& r) {
             // Undoes the setting the rig made for this step.
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE", ""},
        {"8 split-mirror backup", Logical,
         [](Rig& r) {
             Rig::set(r.lds.at(1), {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET", nullptr},
        {"9 plaintext drive", Logical, [](Rig& r) { Rig::set(r.lds.at(1), {{EncryptionName, EncryptionOff}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES", "The logical drive is not encrypted"},
        {"9 array without candidates", OfArray,
         [](Rig& r) {
             // Drives 0, 1 and 2 make up the first array, and all three must be ruled out before
             // the array is refused. Drive 3 belongs to another array and does not count.
             for (unsigned short n : {0, 1, 2})
                 Rig::set(r.lds.at(n), {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}});
         },
         NotApplicable, "No logical drives are candidates for this command"},
        {"9 array with one candidate", OfArray,
         [](Rig& r) {
             // Two of the three drives are busy with a key backup, which leaves drive 2. One
             // candidate is enough for the array to pass.
             for (unsigned short n : {0, 1})
                 Rig::set(r.lds.at(n), {{VolatileStatus, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}});
         },
         nullptr, nullptr},
        // A drive without its key passes its own tests, not its array's.
        {"10 the drive misses its key", Logical, [](Rig& r) { Rig::set(r.lds.at(1), {{"ATTR_NAME_STATUS", WithoutKey}}); },
         NotApplicable, missingKey},
        {"10 a drive of the array misses its key", OfArray,
         [](Rig& r) { Rig::set(r.lds.at(2), {{"ATTR_NAME_STATUS", WithoutKey}}); }, NotApplicable, missingKey},
        {"10 a drive of another array misses its key", Logical,
         [](Rig& r) { Rig::set(r.lds.at(3), {{"ATTR_NAME_STATUS", WithoutKey}}); }, nullptr, nullptr},
    };
    // Each case gets its own rig, already logged in, so logging out or ageing the login in one
    // case does not reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        c.prepare(rig);
        const DevicePtr device = c.kind == Logical ? rig.lds.at(1)->getDevicePtr()
                                 : c.kind == OfArray ? rig.first->getDevicePtr()
                                                     : rig.drive->getDevicePtr();
        const Core::FilterReturn result = rig.filter(device);
        // The helper gives "available" for an accepted device, so the null reason is turned into
        // that word and one comparison serves both outcomes.
        EXPECT_EQ(c.reason ? c.reason : "available", reasonOf(result));
        if (c.comment != nullptr) {
            EXPECT_EQ(c.comment, result.getValueFor(Comment));
        }
    }
}

// Calls the logical-drive tests directly, without the login and controller steps. Cases that break
// two things fix the order: encryption is looked at before the drive type, and the drive type
// before the status.
TEST(DriveOptionsFilter, CheckLogicalDriveInOrder)
{
    const struct {
        const char* what;
        Attributes attributes;
        // An attribute list can set values but not remove one, so taking the status away needs a
        // flag of its own.
        bool clearStatus;
        const char* reason;
        const char* comment;
    } cases[] = {
        {"encrypted, idle, OK", {}, false, "available", ""},
        {"waiting for its key", {{"ATTR_NAME_STATUS", WithoutKey}}, false, "available", ""},
        {"plaintext and cached", {{EncryptionName, EncryptionOff}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         false, "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES", "The logical drive is not encrypted"},
        {"caching drive", {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_ORVANE", "Volatile Key not applicable to Orvane"},
        {"no key-action status", {}, true, NotApplicable,
         "One of the volatile key actions (backup/remove/restore) is in progress"},
        {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK", "The logical drive status is not OK."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        UnitRig::set(rig.lds.at(0), c.attributes);
        if (c.clearStatus)
            rig.lds.at(0)->Clear(VolatileStatus);
        // A new result counts as available, and the call changes it only to refuse; the first two
        // cases come back as they went in.
        Core::FilterReturn result;
        Options::CheckLogicalDrive(rig.lds.at(0)->getDevicePtr(), result);
        EXPECT_EQ(c.reason, reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor(Comment));
    }
    // A result already refused is left as it was.
    OptionsRig rig;
    // This plaintext drive would be refused with a reason and a comment of its own if the tests
    // ran.
    UnitRig::set(rig.lds.at(0), {{EncryptionName, EncryptionOff}});
    Core::FilterReturn refused;
    // Assigning a reason marks the result as refused before the call, as an earlier filter step
    // would.
    refused = "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN";
    Options::CheckLogicalDrive(rig.lds.at(0)->getDevicePtr(), refused);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", reasonOf(refused));
    // Checks that the comment is absent, not merely empty, so the call added nothing to the
    // refusal.
    EXPECT_FALSE(refused.hasAttribute(Comment));
}

// Shows how the two arguments become feature and option. Only a logical drive with keys on and a
// backup asked sends 1 and 3; otherwise feature is 0 and option is 1 for on, 0 for off.
TEST(DriveOptions, TheBufferEachRequestSends)
{
    const struct {
        const char* what;
        // Chooses between physical drive 5 (type 1) and logical drive 2 (type 0). On the physical
        // drive the backup action is ignored, and a value that is neither on nor off is sent as
        // off, where a logical drive would refuse it.
        bool physical;
        Attributes given;
        Feature sent;
    } cases[] = {
        {"keys on with a backup", false, {{VolatileKey, KeysOn}, {KeyAction, Backup}}, {1, 3, 2, 0, 0, CryptoPassword}},
        {"keys on", false, {{VolatileKey, KeysOn}}, {0, 1, 2, 0, 0, CryptoPassword}},
        {"keys on, another action", false, {{VolatileKey, KeysOn}, {KeyAction, "ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE"}},
         {0, 1, 2, 0, 0, CryptoPassword}},
        {"keys off, backup asked", false, {{VolatileKey, KeysOff}, {KeyAction, Backup}}, {0, 0, 2, 0, 0, CryptoPassword}},
        {"physical drive on", true, {{VolatileKey, KeysOn}, {KeyAction, Backup}}, {0, 1, 5, 1, 0, CryptoPassword}},
        {"physical drive off", true, {{VolatileKey, KeysOff}}, {0, 0, 5, 1, 0, CryptoPassword}},
        {"physical drive, another value", true, {{VolatileKey, "ATTR_VALUE_VOLATILE_KEY_MAYBE"}}, {0, 0, 5, 1, 0, CryptoPassword}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        const Core::OperationReturn result = c.physical ? perform(*rig.drive, c.given) : perform(*rig.lds.at(2), c.given);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        // Comparing with a vector of one also checks that the visit sent a single request.
        EXPECT_EQ(std::vector<Feature>{c.sent}, rig.features());
    }
}

// The array is only where the visit starts; the ids decide which drives are addressed. LD-3 is in
// another array and is still sent for, and an id that matches no logical drive is passed over as
// long as another one does.
TEST(DriveOptions, AnArraySendsForTheLogicalDrivesItsIdsName)
{
    const struct {
        const char* what;
        std::vector<std::string> ids;
        std::function<void(OptionsRig&)> prepare;
        const char* status;
        // The drives expected to receive a request, in order. An empty list marks a refusal, and
        // the check below then wants the id argument named as the cause.
        std::vector<uint32_t> numbers;
    } cases[] = {
        {"three ids, one unknown", {"LD-0", "LD-9", "LD-2"}, [](OptionsRig&) {}, "ATTR_VALUE_STATUS_SUCCESS", {0, 2}},
        // Only a logical drive is addressed: an array or a physical drive
        // carrying the id is not found, and would otherwise read as drive 0.
        {"ids of other devices", {"ARRAY-1", "PD-5", "CTRL-A"}, [](OptionsRig&) {}, Invalid, {}},
        {"an array id beside a drive", {"ARRAY-0", "LD-1"}, [](OptionsRig&) {}, "ATTR_VALUE_STATUS_SUCCESS", {1}},
        {"a drive of another array", {"LD-3"}, [](OptionsRig&) {}, "ATTR_VALUE_STATUS_SUCCESS", {3}},
        {"no id", {}, [](OptionsRig&) {}, Invalid, {}},
        // A drive the tests refuse stops the visit before anything is sent.
        {"a plaintext drive among them", {"LD-0", "LD-1"},
         [](OptionsRig& r) { UnitRig::set(r.lds.at(1), {{EncryptionName, EncryptionOff}}); }, Invalid, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        c.prepare(rig);
        // The ids are added as repeated attributes of the same name, one for each id; with none
        // added, the argument is missing altogether.
        Attributes given = {{VolatileKey, KeysOn}};
        for (const std::string& id : c.ids)
            given.push_back({UniqueId, id});
        const Core::OperationReturn result = perform(*rig.first, given);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        // All refusals in this table are blamed on the ids, including the plaintext drive. There
        // LD-0 is acceptable but gets no request, so all the drives are tested before the first
        // one is sent.
        if (c.numbers.empty()) {
            EXPECT_EQ(UniqueId, result.getValueFor(ArgumentName));
        }
        std::vector<uint32_t> numbers;
        for (const Feature& f : rig.features()) {
            numbers.push_back(f.number);
            // Type 0 marks a logical drive, and option 1 is keys on with no action asked.
            EXPECT_EQ(0u, f.type);
            EXPECT_EQ(1u, f.option);
        }
        EXPECT_EQ(c.numbers, numbers);
    }
}

// Unlike a drive the tests refuse, a request the controller refuses is noticed only once it is
// sent, so the visit ends part of the way through.
TEST(DriveOptions, AFailedRequestEndsTheArrayWalk)
{
    OptionsRig rig;
    // Refuses the drive-features sub-command as such, so the request for LD-0 already fails.
    rig.engine->refuseSubCommand(DriveFeatures);
    const Core::OperationReturn result = perform(*rig.first, {{VolatileKey, KeysOff}, {UniqueId, "LD-0"}, {UniqueId, "LD-1"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
    // The one entry is the refused request for LD-0. Had the visit gone on to LD-1, there would be
    // two.
    EXPECT_EQ(1u, rig.features().size());
}

// Three sorts of refusal that send nothing: a bad argument names the argument, a missing or
// expired login gives a failure reason, and a refusal by the filter gives a plain failure with
// neither.
TEST(DriveOptions, RefusalsSendNothing)
{
    enum Kind { Logical, OfArray, Physical };
    const struct {
        const char* what;
        Kind kind;
        Attributes given;
        std::function<void(OptionsRig&)> prepare;
        const char* status;
        // An empty string here and in the reason means that the result must not carry the
        // attribute's value, so a refusal of the wrong sort is caught as well.
        const char* argument;
        const char* reason;
    } cases[] = {
        {"logical drive, no value", Logical, {}, [](OptionsRig&) {}, Invalid, VolatileKey, ""},
        {"logical drive, another value", Logical, {{VolatileKey, "ATTR_VALUE_VOLATILE_KEY_MAYBE"}}, [](OptionsRig&) {},
         Invalid, VolatileKey, ""},
        {"array, no value", OfArray, {{UniqueId, "LD-0"}}, [](OptionsRig&) {}, Invalid, VolatileKey, ""},
        {"physical drive, no value", Physical, {}, [](OptionsRig&) {}, Invalid, VolatileKey, ""},
        {"nobody logged in", Logical, {{VolatileKey, KeysOn}}, [](OptionsRig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_STATUS_FAILURE", "", TimeoutFailure},
        {"login expired", Physical, {{VolatileKey, KeysOn}}, [](OptionsRig& r) { r.idle(1200); },
         "ATTR_VALUE_STATUS_FAILURE", "", TimeoutFailure},
        {"refused by the filter", Logical, {{VolatileKey, KeysOn}},
         [](OptionsRig& r) { UnitRig::set(r.lds.at(1), {{EncryptionName, EncryptionOff}}); }, "ATTR_VALUE_STATUS_FAILURE",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        c.prepare(rig);
        // Each branch calls perform with a different device type, which is why the device cannot
        // be chosen first and passed on afterwards.
        const Core::OperationReturn result = c.kind == Logical   ? perform(*rig.lds.at(1), c.given)
                                             : c.kind == OfArray ? perform(*rig.first, c.given)
                                                                 : perform(*rig.drive, c.given);
        // A missing login and an expired one give the same status and the same reason, the
        // time-out; only the filter tells them apart.
        EXPECT_EQ(c.status, result.getValueFor(Status));
        EXPECT_EQ(c.argument, result.getValueFor(ArgumentName));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        EXPECT_TRUE(rig.features().empty());
    }
}

// The classes of the capability as text, and whether the keys-on instance
// carries the backup class.
struct CapabilityView {
    // Holds a line for each top-level class with its values, in the order the capability lists
    // them; the array case depends on that order.
    std::vector<std::string> lines;
    bool backupUnderKeysOn = false;
};

// Reduces a capability tree to what the tests compare. The text lines cover the top level, while
// the class nested under the keys-on value has to be looked up separately.
CapabilityView view(const Core::Capability& root)
{
    CapabilityView seen{ConfigTest::capabilityLines(root), false};
    // The first level holds a class for each argument. Those other than the volatile-key class,
    // such as an array's list of ids, are skipped.
    for (auto c = root.beginChild(); c != root.endChild(); ++c) {
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != VolatileKey)
            continue;
        // The second level holds the values of the class. The flag becomes true only if the
        // keys-on value has exactly one line below it, the backup action with both marks; an extra
        // action would leave it false.
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            if ((*i)->getValueFor(VolatileKey) == KeysOn)
                seen.backupUnderKeysOn = ConfigTest::capabilityLines(**i) ==
                                         std::vector<std::string>{std::string(KeyAction) + ": " + Backup + "(d)(c)"};
    }
    return seen;
}

// Checks which values are offered and which one is marked current with (c). The (d) mark stays on
// keys off in every case, whatever the drive's present state.
TEST(DriveOptions, Capability)
{
    const std::string keys = std::string(VolatileKey) + ": ";
    const char* volatileTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE";
    const struct {
        const char* what;
        // Prepares the rig and also returns the device to ask about, so one function covers all
        // three kinds.
        std::function<DevicePtr(OptionsRig&)> prepare;
        std::vector<std::string> lines;
        bool backup;
    } cases[] = {
        {"logical drive, keys persistent", [](OptionsRig& r) { return r.lds.at(1)->getDevicePtr(); },
         {keys + KeysOn + " " + KeysOff + "(d)(c)"}, true},
        {"logical drive, keys volatile",
         [&](OptionsRig& r) {
             // With volatile keys the (c) mark moves from keys off to keys on, so the mark follows
             // the drive's attribute.
             UnitRig::set(r.lds.at(1), {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", volatileTrue}});
             return r.lds.at(1)->getDevicePtr();
         },
         {keys + KeysOn + "(c) " + KeysOff + "(d)"}, true},
        {"physical drive, local key manager",
         [](OptionsRig& r) {
             // In this mode the filter refuses the physical drive, yet its capability can still be
             // read. The backup action is not offered under keys on.
             r.says({{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"}});
             // For a physical drive the current mark follows this attribute, the one the filter
             // disregards.
             UnitRig::set(r.drive, {{"ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
             return r.drive->getDevicePtr();
         },
         {keys + KeysOn + "(c) " + KeysOff + "(d)"}, false},
        // The ids of the candidates first, LD-1 current for its volatile keys.
        {"array",
         [&](OptionsRig& r) {
             // LD-1 stays a candidate and is marked current among the ids. The array's own keys
             // line carries no (c), as its drives may differ.
             UnitRig::set(r.lds.at(1), {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", volatileTrue}});
             // A plaintext drive is no candidate, so LD-2 is missing from the expected ids. LD-3
             // is missing because it is in another array.
             UnitRig::set(r.lds.at(2), {{EncryptionName, EncryptionOff}});
             return r.first->getDevicePtr();
         },
         {std::string(UniqueId) + ": LD-0 LD-1(c)", keys + KeysOn + " " + KeysOff + "(d)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRig rig;
        // The device belongs to the rig's tree, so the rig has to outlive the use of it below.
        const DevicePtr device = c.prepare(rig);
        // The capability is held by its own pointer and remains usable after the temporary
        // operation has gone.
        const auto capability = Options().getCapabilityPtr(device);
        const CapabilityView seen = view(*capability);
        EXPECT_EQ(c.lines, seen.lines);
        EXPECT_EQ(c.backup, seen.backupUnderKeysOn);
    }
}

// Neither call needs a device, a login or arguments, so no rig is built.
TEST(DriveOptions, NameAndKind)
{
    Options operation;
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", operation.nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eTypeImpl());
}

} // namespace
