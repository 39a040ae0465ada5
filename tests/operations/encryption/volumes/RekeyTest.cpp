// Re-keying: the unit requests each device kind sends (sub-operation, unit
// number and kind, the login's credentials), an array's eligible logical
// drives, the login cases (a live login, a timed-out one, none, attempts
// exhausted, a refused password, the operation's own login and logout, a
// password that shows nowhere), the capability, and the refusals of the
// filter asked again in the visit.
#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"

#include "core/capabilities/Capability.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/encryption/volumes/RekeyRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

using namespace EncryptionOperationTest;
using EncryptionTest::CryptoPassword;
using EncryptionTest::UserPassword;
using E = Encryption;
using Rekey = Operations::WriteSetEncryptionRekey;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Sim::le32At;
using Sim::textAt;

// Picks the re-key requests out of what the simulated engine recorded, so the tests can count and
// decode them apart from the login traffic that runs beside them.
constexpr uint32_t RekeySet = 0x10;
// Picks out the password checks. TheLoginCases reads the role at byte 16 of each one to see which
// login the operation tried.
constexpr uint32_t VerifyPassword = 0x14;
constexpr const char* Password = "ATTR_NAME_ENCRYPTION_PASSWORD";
constexpr const char* MyRole = "ATTR_NAME_ENCRYPTION_MYROLE";
constexpr const char* UserRole = "ATTR_VALUE_ENCRYPTION_MYROLE_USER";


// The visits differ by concrete schema class while the rig hands out plain device pointers, so the
// class is recovered by trying one cast after another. A device of none of the four classes gives
// a bare failure without an unavailable reason, so a test that expects a reason fails here and
// cannot pass by accident.
Core::OperationReturn perform(Rekey& operation, const DevicePtr& device)
{
    if (auto* controller = dynamic_cast<Schema::ArrayController*>(device.get()))
        return operation.visit(*controller);
    if (auto* array = dynamic_cast<Schema::Array*>(device.get()))
        return operation.visit(*array);
    if (auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get()))
        return operation.visit(*drive);
    if (auto* drive = dynamic_cast<Schema::PhysicalDrive*>(device.get()))
        return operation.visit(*drive);
    return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
}

// Builds a fresh operation for each call, so that no argument of one call can reach the next.
// Tests that look at the operation afterwards, such as the one on the password argument, build
// their own and use the other overload.
Core::OperationReturn perform(const DevicePtr& device, const Attributes& arguments = {})
{
    Rekey operation;
    setArguments(operation, arguments);
    return perform(operation, device);
}

// Sub-operation, unit and kind of each re-key set.
struct Unit {
    // The controller's request reads {1, 0, 0} and that of logical drive 5 reads {2, 5, 0}: the
    // sub-operation tells the two apart, and the number stays 0 where no drive is named.
    uint32_t subOperation, number, kind;
    // Lets EXPECT_EQ compare whole vectors of units, so that order, count and content are checked
    // in one step.
    bool operator==(const Unit& o) const
    {
        return subOperation == o.subOperation && number == o.number && kind == o.kind;
    }
};
// GoogleTest finds this operator beside the type and prints the three numbers when two lists
// differ, where it would otherwise dump raw bytes.
std::ostream& operator<<(std::ostream& out, const Unit& u)
{
    return out << "{" << u.subOperation << "," << u.number << "," << u.kind << "}";
}

// Keeps the order of sending and any repeats. Refused requests are listed too, so an entry here
// means that a request went out, not that the engine accepted it.
std::vector<Unit> rekeysSent(const RekeyRig& rig)
{
    std::vector<Unit> units;
    // The request starts with 16 bytes of password, followed by little-endian 32-bit fields: the
    // role at 16, then these three. For logical drive 5 and a crypto officer that is 0 at 16, 2 at
    // 20, 5 at 24 and 0 at 28.
    for (const auto& set : rig.engine->sets(RekeySet))
        units.push_back({le32At(set.data, 20), le32At(set.data, 24), le32At(set.data, 28)});
    return units;
}

// Both re-keys run on one login made beforehand. The second one succeeding also shows that the
// operation leaves open a login it did not make itself.
TEST(Rekey, EachUnitKindSendsItsRequestWithTheLoginsCredentials)
{
    RekeyRig rig;
    const DevicePtr drive = rig.encryptedDrive(5);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    EXPECT_TRUE(perform(rig.controller->getDevicePtr()));
    EXPECT_TRUE(perform(drive));
    EXPECT_EQ(rekeysSent(rig), (std::vector<Unit>{{1, 0, 0}, {2, 5, 0}}));
    // Neither call was given a password or a role, so what stands in the requests can only come
    // from the open login. Role 0 is the crypto officer.
    for (const auto& set : rig.engine->sets(RekeySet)) {
        EXPECT_EQ(textAt(set.data, 0, 16), CryptoPassword);
        EXPECT_EQ(le32At(set.data, 16), 0u);
        // Needed beside the list of units, because that list would hold a refused request as well.
        EXPECT_TRUE(set.accepted);
    }
}

// Of the four drives only 1 and 4 qualify. Drive 2 is not encrypted, and drive 3 lacks the
// volatile attribute. A missing attribute only leaves that drive out, whereas an explicit TRUE
// refuses the whole array, as the next test shows.
TEST(Rekey, AnArrayRekeysItsEncryptedDrivesWhoseKeysPersist)
{
    RekeyRig rig;
    rig.encryptedDrive(1);
    rig.logicalDrive(2, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}});
    // Encrypted, but the controller has not said whether its keys persist.
    rig.logicalDrive(3, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionOn}});
    rig.encryptedDrive(4);
    // Logging in as the user makes the expected role 1. The crypto officer's 0 could not be told
    // from a field that was left unwritten.
    ASSERT_TRUE(rig.loginAs(E::USER));
    EXPECT_TRUE(perform(rig.array));
    EXPECT_EQ(rekeysSent(rig), (std::vector<Unit>{{2, 1, 0}, {2, 4, 0}}));
    EXPECT_EQ(le32At(rig.engine->sets(RekeySet).at(0).data, 16), 1u);
}

// Drive 1 alone would qualify, yet one volatile drive stops the whole array. The check has to
// cover all drives before the first request goes out, or drive 1 would be re-keyed before drive 3
// is found.
TEST(Rekey, AnArrayWithAVolatileKeyDriveIsRefusedWithNothingSent)
{
    RekeyRig rig;
    rig.encryptedDrive(1);
    rig.logicalDrive(2, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"}});
    // The rig appends these attributes after its own, so the list names the volatile attribute
    // twice, first FALSE and then TRUE. The test relies on the later value holding.
    rig.encryptedDrive(3, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                            "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
    // With a login open, the refusal cannot be due to missing credentials.
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    const Core::OperationReturn result = perform(rig.array);
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE");
    EXPECT_TRUE(rekeysSent(rig).empty());
}

// An array sends one request per drive, in order. Drive 1 has already been re-keyed when drive 2
// is refused, and drive 3 is not asked, so a failed array may be left partly re-keyed.
TEST(Rekey, TheFirstFailingDriveOfAnArrayEndsTheRekeying)
{
    RekeyRig rig;
    for (unsigned short n : {1, 2, 3})
        rig.encryptedDrive(n);
    // The refusal is tied to the unit's kind and number, so the requests for the other drives are
    // not affected by it.
    rig.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, 2);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    const Core::OperationReturn result = perform(rig.array);
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
    // The SCSI status marks a failure that came back from a command that was sent. A refusal by
    // the filter carries an unavailable reason instead.
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_STATUS"));
    // The list ends with drive 2 because its request was sent and then refused. An entry {2, 3, 0}
    // would mean that the loop ran on after the failure.
    EXPECT_EQ(rekeysSent(rig), (std::vector<Unit>{{2, 1, 0}, {2, 2, 0}}));
}

TEST(Rekey, WhatTheFilterRefusesIsNotSentAndAPhysicalDriveIsNeverRekeyed)
{
    struct Case {
        const char* what;
        // Builds the case's units on a fresh rig and returns the device to ask, which may be a
        // drive, the array or the controller.
        std::function<DevicePtr(RekeyRig&)> device;
        const char* reason;
    };
    const Case cases[] = {
        {"a physical drive",
         [](RekeyRig& r) {
             // An eligible logical drive is present, so the physical drive is refused for its own
             // kind and not because there is nothing to re-key.
             r.encryptedDrive(1);
             return SchemaTest::attach(r.controller->getDevicePtr(), SchemaTest::drive(3))->getDevicePtr();
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"an array without encrypted drives",
         [](RekeyRig& r) {
             // A logical drive that says nothing of its encryption counts as not encrypted.
             r.logicalDrive(1, {});
             return r.array;
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES"},
        {"a plaintext logical drive", [](RekeyRig& r) { return r.logicalDrive(1, {}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES"},
        {"encryption off",
         [](RekeyRig& r) {
             r.encryptedDrive(1);
             // The encrypted drive stays in place, which leaves the controller's own state as the
             // only ground for refusal.
             r.drops("ATTR_NAME_ENCRYPTION_ENABLED");
             return r.controller->getDevicePtr();
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyRig rig;
        const DevicePtr device = c.device(rig);
        // Even the operation's own login is not attempted.
        const Core::OperationReturn result = perform(device, {{Password, CryptoPassword}});
        EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
        // Counting the sets of whatever kind covers the password check as well. Looking at the
        // re-key requests alone would miss a login made before the filter was asked.
        EXPECT_EQ(rig.setCount(), 0u);
    }
}

// Each case runs one re-key of logical drive 7 and checks three things: which roles were tried,
// whether the re-key went out, and whether a login is left open.
TEST(Rekey, TheLoginCases)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        // The values 1199 and 1200 lie on both sides of the limit: a login idle for 1199 seconds
        // still serves, and one idle for 1200 has timed out.
        uint64_t idleSeconds;
        // A password among these makes the operation log in by itself, as the crypto officer
        // unless the role text is exactly the user's. Without one it depends on the login already
        // open.
        Attributes arguments;
        Attributes controller;
        const char* failureReason; // null: success
        // An empty list on a failing case means that the operation gave up before checking a
        // password, as when no attempts are left for the role it would use.
        std::vector<uint32_t> roleTried; // the roles of the verify-password sets
        // This is false after each login of the operation's own, even where another login was live
        // before: the earlier one is replaced and not restored.
        bool loggedInAfter;
    };
    const Case cases[] = {
        {"a live login", E::CRYPTO_OFFICER, 1199, {}, {}, nullptr, {}, true},
        // Timed out, its password is still held: only a new login renews it.
        {"a timed-out login", E::CRYPTO_OFFICER, 1200, {}, {}, TimeoutFailure, {}, true},
        {"nobody logged in", E::NO_ROLE, 0, {}, {}, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN", {},
         false},
        {"its own login", E::NO_ROLE, 0, {{Password, CryptoPassword}}, {}, nullptr, {0}, false},
        {"its own login replacing a live one", E::USER, 0, {{Password, CryptoPassword}}, {}, nullptr, {0}, false},
        {"its own login as the user", E::NO_ROLE, 0, {{Password, UserPassword}, {MyRole, UserRole}}, {}, nullptr, {1},
         false},
        {"another role text means the crypto officer", E::NO_ROLE, 0,
         {{Password, CryptoPassword}, {MyRole, "ATTR_VALUE_ENCRYPTION_MYROLE_USERS"}}, {}, nullptr, {0}, false},
        {"no attempts left", E::NO_ROLE, 0, {{Password, CryptoPassword}},
         {{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "0"}},
         "ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED", {}, false},
        {"no attempts left for the other role", E::NO_ROLE, 0, {{Password, CryptoPassword}},
         {{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "0"}}, nullptr, {0}, false},
        {"a refused password", E::NO_ROLE, 0, {{Password, "Wrong#123"}}, {},
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", {0}, false},
        {"a refused password ends a live login", E::CRYPTO_OFFICER, 0, {{Password, "Wrong#123"}}, {},
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyRig rig;
        const DevicePtr drive = rig.encryptedDrive(7);
        rig.says(c.controller);
        // A failed ASSERT leaves the whole test function, so a login that cannot be made also
        // skips the cases after it.
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Forgets what the rig's own login sent. Otherwise its password check would be counted
        // among the roles the operation tried.
        rig.engine->clearSets();
        // Has to follow the login, since the idle time is meant to run from it.
        rig.idle(c.idleSeconds);
        const Core::OperationReturn result = perform(drive, c.arguments);
        std::vector<uint32_t> tried;
        for (const auto& set : rig.engine->sets(VerifyPassword))
            tried.push_back(le32At(set.data, 16));
        EXPECT_EQ(tried, c.roleTried);
        if (c.failureReason == nullptr) {
            EXPECT_TRUE(result) << result.getValueFor(Status);
            EXPECT_EQ(rekeysSent(rig), (std::vector<Unit>{{2, 7, 0}}));
        } else {
            EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
            EXPECT_EQ(result.getValueFor(FailureReason), c.failureReason);
            // Whatever the reason for the failed login, no re-key may follow it.
            EXPECT_TRUE(rekeysSent(rig).empty());
        }
        // A newly made Encryption object sees the login, so the state outlives the object that
        // logged in and has to be ended explicitly.
        EXPECT_EQ(Encryption(*rig.controller).IsLoggedIn(), c.loggedInAfter);
        // A timed-out login still counts as logged in here. Code that must know whether a login is
        // usable has to look at the status too, not at IsLoggedIn alone.
        if (c.idleSeconds >= 1200) {
            EXPECT_EQ(rig.status(), "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT");
        }
    }
}

// The logout has to run on the failure path as well, or a refused command would leave a login open
// that the caller did not ask to keep.
TEST(Rekey, ALoginOfItsOwnEndsAlsoWhenTheCommandFails)
{
    RekeyRig rig;
    const DevicePtr drive = rig.encryptedDrive(7);
    rig.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, 7);
    const Core::OperationReturn result = perform(drive, {{Password, CryptoPassword}});
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
    // Stops the test here if nothing was sent, since the next line reads the first request.
    ASSERT_EQ(rig.engine->sets(RekeySet).size(), 1u);
    // The request carries the password given as argument, which shows that the operation had
    // logged in before the command failed.
    EXPECT_EQ(textAt(rig.engine->sets(RekeySet).at(0).data, 0, 16), CryptoPassword);
    EXPECT_FALSE(Encryption(*rig.controller).IsLoggedIn());
    EXPECT_EQ(rig.status(), "(none)");
}

// Runs with an accepted and a refused password, because the two returns are filled along different
// paths and either could echo it.
TEST(Rekey, ThePasswordShowsInNoReturnAndLeavesTheArguments)
{
    for (const char* password : {CryptoPassword, "Wrong#123"}) {
        SCOPED_TRACE(password);
        RekeyRig rig;
        const DevicePtr drive = rig.encryptedDrive(7);
        Rekey operation;
        setArguments(operation, {{Password, password}});
        const Core::OperationReturn result = perform(operation, drive);
        // Running the operation takes the password out of its arguments, so the same object needs
        // it set again before another login of its own.
        EXPECT_FALSE(operation.hasArgument(Password));
        // Searches the text of each attribute for the password as a substring, so that one
        // embedded in a longer message is found too.
        for (auto attribute = result.beginAttribute(); attribute != result.endAttribute(); ++attribute)
            EXPECT_EQ(attribute->second.toString().find(password), std::string::npos) << attribute->first;
    }
    // Also where the filter refuses before any login.
    RekeyRig rig;
    Rekey operation;
    setArguments(operation, {{Password, CryptoPassword}});
    // The return is not looked at, since only the removal of the argument matters here. The
    // removal therefore cannot depend on the login being reached.
    perform(operation, rig.controller->getDevicePtr());
    EXPECT_FALSE(operation.hasArgument(Password));
}

// Lists the direct children in order. The instances below each class, which hold the values, are
// not visited.
std::vector<std::string> classesOf(const Core::Capability& root)
{
    std::vector<std::string> names;
    for (auto child = root.beginChild(); child != root.endChild(); ++child)
        names.push_back((*child)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
    return names;
}

// The role is asked for only where there is a choice: the user must have a password set and be
// allowed to re-key. Otherwise the password alone is asked for, and with a live login nothing is.
TEST(Rekey, TheCapabilityAsksForALoginOnlyWithoutALiveOne)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        uint64_t idleSeconds;
        // Runs before the login and the idle time, so the login is made against the roles and
        // attributes of the case.
        std::function<void(RekeyRig&)> prepare;
        std::vector<std::string> classes;
    };
    const auto none = [](RekeyRig&) {};
    const Case cases[] = {
        {"a live login", E::CRYPTO_OFFICER, 0, none, {}},
        {"a timed-out login, the user may re-key", E::CRYPTO_OFFICER, 1200, none, {MyRole, Password}},
        {"nobody logged in, the user may re-key", E::NO_ROLE, 0, none, {MyRole, Password}},
        {"the user may not re-key", E::NO_ROLE, 0,
         [](RekeyRig& r) { r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x400}, {2, "Anonymous", 0x8}}); },
         {Password}},
        {"no user password set", E::NO_ROLE, 0, [](RekeyRig& r) { r.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET"); },
         {Password}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyRig rig;
        const DevicePtr drive = rig.encryptedDrive(1);
        c.prepare(rig);
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        rig.idle(c.idleSeconds);
        // Asked on the logical drive: the controller above it decides.
        const auto capability = Rekey().getCapabilityPtr(drive);
        // The comparison is by position, so the role has to come before the password.
        EXPECT_EQ(classesOf(*capability), c.classes);
    }
    // The second part looks inside the classes, on a controller where nobody is logged in, so both
    // are present.
    RekeyRig rig;
    const auto capability = Rekey().getCapabilityPtr(rig.controller->getDevicePtr());
    // Guards the dereferences below, which assume exactly a role and a password.
    ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 2);
    const auto& role = *capability->beginChild();
    std::string roles;
    // Writes each role as its name, with (d) added for the default and (c) for the current value.
    // The expected text has one (d) and no (c): the crypto officer is preselected, and no role is
    // shown as current.
    for (auto i = role->beginChild(); i != role->endChild(); ++i)
        roles += " " + (*i)->getValueFor(MyRole) + ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "(d)" : "") +
                 ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "(c)" : "");
    EXPECT_EQ(roles, " ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO(d) ATTR_VALUE_ENCRYPTION_MYROLE_USER");
    // The role is a closed range, as its two instances are the possible choices, while the
    // password is an open one, bounded only by its limits.
    EXPECT_EQ(role->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
    const auto& password = *std::next(capability->beginChild());
    EXPECT_EQ(password->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_OPEN");
    // The limit of 16 matches the 16 bytes a re-key request holds for the password before the role
    // begins.
    EXPECT_EQ(password->getValueFor("ATTR_NAME_MAXIMUM_VALUE"), "16");
    EXPECT_EQ(password->getValueFor("ATTR_NAME_MINIMUM_VALUE"), "8");
    ASSERT_EQ(std::distance(password->beginChild(), password->endChild()), 1);
    EXPECT_EQ((*password->beginChild())->getValueFor(Password), "");
}

} // namespace
