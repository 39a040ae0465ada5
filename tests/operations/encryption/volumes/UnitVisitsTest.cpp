// Encrypting units and returning them to plaintext: the login handling as
// one table, the unit request each visit sends, an array's logical drives
// one by one until a request fails, and what the visits refuse with
// nothing sent.
#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"

#include "tests/operations/encryption/SecretChecks.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace EncryptionUnitTest;
using E = Encryption;
using Encode = Operations::WriteSetEncryptionEncode;
using Disable = Operations::WriteSetEncryptionDisableOnUnit;

constexpr const char* Success = "ATTR_VALUE_STATUS_SUCCESS";
constexpr const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
constexpr const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
constexpr const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
constexpr const char* UserValue = "ATTR_VALUE_ENCRYPTION_MYROLE_USER";
constexpr const char* CryptoValue = "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO";

// Operation has to be named by the caller, since no parameter mentions it, while Device is
// deduced, so one helper serves logical drives, physical drives and arrays. The operation is gone
// on return: a test that looks at the arguments left behind must build its own.
template <class Operation, class Device>
Core::OperationReturn perform(Device& device, const Attributes& given)
{
    Operation operation;
    setArguments(operation, given);
    return operation.visit(device);
}

// Every row runs against both operations with the same expectations, so a change to the login
// handling of just one of them fails here. A visit uses an open login, refuses one that has idled
// too long, and otherwise logs in with the password given and logs out when done.
TEST(EncryptionUnitLogin, HandledAlikeByBothOperations)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        uint64_t idle;
        std::function<void(UnitRig&)> prepare;
        Attributes login;
        const char* status;
        const char* reason;
        // Password checks expected during the visit. Zero with a failure means the visit refused
        // before trying the password, as with no attempts left; one with a failure means the
        // password was tried and turned down.
        size_t verifies;
        bool sent;
        // 1 for the user, 0 for the crypto officer. It is compared only when a request is sent, so
        // the 0 in the other rows says nothing.
        uint32_t role;
        // True just in the rows that begin with an open login: the visit leaves that login as it
        // found it, even when it refuses it as idle, and ends only a login it made itself.
        bool loggedInAfter;
    };
    const auto none = [](UnitRig&) {};
    // The attempts count that matters is that of the role being logged in. With the crypto
    // officer's at 0 the visit refuses without a check, while the user's at 0 does not stop a
    // crypto-officer login. A role text other than the user's value counts as crypto officer.
    const Case cases[] = {
        {"live crypto-officer login", E::CRYPTO_OFFICER, 0, none, {}, Success, "", 0, true, 0, true},
        // The open login is used whatever the arguments say.
        {"live user login, crypto arguments", E::USER, 0, none, {{Password, CryptoPassword}, {MyRole, CryptoValue}},
         Success, "", 0, true, 1, true},
        {"login idle 1200 s, right password", E::CRYPTO_OFFICER, 1200, none, {{Password, CryptoPassword}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT", 0, false, 0, true},
        {"nobody logged in, no password", E::NO_ROLE, 0, none, {}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN", 0, false, 0, false},
        {"no attempts left", E::NO_ROLE, 0, [](UnitRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "0"}}); },
         {{Password, CryptoPassword}}, Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED", 0, false,
         0, false},
        {"refused password", E::NO_ROLE, 0, none, {{Password, "Wrong#Pass1"}}, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD", 1, false, 0, false},
        {"password alone logs in the crypto officer", E::NO_ROLE, 0, none, {{Password, CryptoPassword}}, Success, "",
         1, true, 0, false},
        {"role user", E::NO_ROLE, 0, none, {{Password, UserPassword}, {MyRole, UserValue}}, Success, "", 1, true, 1,
         false},
        {"role crypto", E::NO_ROLE, 0, none, {{Password, CryptoPassword}, {MyRole, CryptoValue}}, Success, "", 1, true,
         0, false},
        {"another role text logs in the crypto officer", E::NO_ROLE, 0, none,
         {{Password, CryptoPassword}, {MyRole, "ATTR_VALUE_ENCRYPTION_MYROLE_OTHER"}}, Success, "", 1, true, 0, false},
        {"user role exhausted, crypto officer asked", E::NO_ROLE, 0,
         [](UnitRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "0"}}); }, {{Password, CryptoPassword}},
         Success, "", 1, true, 0, false},
    };
    for (bool encoding : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(encoding ? "encode: " : "plaintext: ") + c.what);
            UnitRig rig;
            // The plaintext visit refuses a logical drive that is not encrypted, so without this
            // its rows would end at the filter and never reach the login handling.
            if (!encoding)
                rig.encrypt({1});
            if (c.loggedIn != E::NO_ROLE) {
                ASSERT_TRUE(rig.loginAs(c.loggedIn));
            }
            rig.idle(c.idle);
            c.prepare(rig);
            // Drops the requests recorded while the rig was prepared, so the counts below belong
            // to the visit alone.
            rig.engine->clearSets();
            Attributes given = c.login;
            if (encoding)
                given.push_back({PreserveData, PreserveTrue});
            Encode encode;
            Disable disable;
            // Neither operation type converts to the other, so one arm is cast to their common
            // base and the other follows. The reference names the very object visited below, which
            // lets the last check look at the arguments that visit left.
            Core::DeviceOperation& operation = encoding ? static_cast<Core::DeviceOperation&>(encode) : disable;
            setArguments(operation, given);
            const Core::OperationReturn result =
                encoding ? encode.visit(*rig.lds.at(1)) : disable.visit(*rig.lds.at(1));
            EXPECT_EQ(result.getValueFor(Status), c.status);
            EXPECT_EQ(result.getValueFor(FailureReason), c.reason);
            EXPECT_EQ(rig.verifies(), c.verifies);
            const auto units = rig.units();
            ASSERT_EQ(units.size(), c.sent ? 1u : 0u);
            if (c.sent) {
                EXPECT_EQ(units.front().role, c.role);
                // The password sent follows the login and not the arguments. In the first row none
                // is given and the crypto officer's still goes out; in the second the crypto
                // officer's is given while the user is logged in, and the user's goes out.
                EXPECT_EQ(units.front().password, c.role == 1 ? UserPassword : CryptoPassword);
            }
            EXPECT_EQ(rig.loggedIn(), c.loggedInAfter);
            // The password never stays in the argument list.
            EXPECT_FALSE(operation.hasArgument(Password));
        }
    }
}

// Checks all 512 bytes of the request: the password at 0, four little-endian 32-bit values at 16,
// 20, 24 and 28, then zeros. A login is open and no row gives a password, so the one sent comes
// from the login.
TEST(EncryptionUnitRequests, EachVisitSendsOneRequestForItsUnit)
{
    struct Case {
        const char* what;
        std::function<Core::OperationReturn(UnitRig&)> perform;
        // Key type is 4 to encrypt and keep the data, 8 to encrypt without keeping it and 16 to
        // return to plaintext. Drive type is 1 for a physical drive and 0 for a logical one; the
        // index alone does not identify a unit.
        uint32_t keyType, index, driveType;
    };
    // A physical drive may leave keep-data out and is then sent 8, the same as when not keeping is
    // asked. An array visit sends the number and type of the logical drive named and nothing of
    // the array: LD-1 gives index 1, type 0.
    const Case cases[] = {
        {"physical drive, keeping not asked",
         [](UnitRig& r) { return perform<Encode>(*r.drive, {}); }, 8, 5, 1},
        {"physical drive, keeping asked",
         [](UnitRig& r) { return perform<Encode>(*r.drive, {{PreserveData, PreserveTrue}}); }, 4, 5, 1},
        {"physical drive, not keeping",
         [](UnitRig& r) { return perform<Encode>(*r.drive, {{PreserveData, PreserveFalse}}); }, 8, 5, 1},
        {"logical drive, keeping",
         [](UnitRig& r) { return perform<Encode>(*r.lds.at(2), {{PreserveData, PreserveTrue}}); }, 4, 2, 0},
        {"logical drive, not keeping",
         [](UnitRig& r) { return perform<Encode>(*r.lds.at(2), {{PreserveData, PreserveFalse}}); }, 8, 2, 0},
        {"array, one logical drive",
         [](UnitRig& r) { return perform<Encode>(*r.first, {{PreserveData, PreserveTrue}, {UniqueId, "LD-1"}}); }, 4, 1,
         0},
        {"encrypted physical drive to plaintext",
         [](UnitRig& r) {
             UnitRig::set(r.drive, {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}});
             return perform<Disable>(*r.drive, {});
         },
         16, 5, 1},
        {"encrypted logical drive to plaintext",
         [](UnitRig& r) {
             r.encrypt({2});
             return perform<Disable>(*r.lds.at(2), {});
         },
         16, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        rig.engine->clearSets();
        EXPECT_EQ(c.perform(rig).getValueFor(Status), Success);
        const auto sets = rig.engine->sets();
        // Counts every recorded set and not just unit requests, so an extra command of another
        // kind fails here too.
        ASSERT_EQ(sets.size(), 1u);
        const auto& data = sets.front().data;
        EXPECT_EQ(sets.front().subCommand, UnitRequest);
        ASSERT_EQ(data.size(), 512u);
        EXPECT_EQ(Sim::textAt(data, 0, 16), CryptoPassword);
        EXPECT_EQ(Sim::le32At(data, 16), 0u);
        EXPECT_EQ(Sim::le32At(data, 20), c.keyType);
        EXPECT_EQ(Sim::le32At(data, 24), c.index);
        EXPECT_EQ(Sim::le32At(data, 28), c.driveType);
        // Bytes 32 to 511 must be zero, so nothing left over in the buffer goes out with the
        // request.
        EXPECT_TRUE(std::all_of(data.begin() + 32, data.end(), [](uint8_t b) { return b == 0; }));
    }
}

// There is no rollback: with drives 0, 1 and 2 named and 1 refused, drive 0 stays changed, the
// failure of 1 is returned and 2 is not sent. A caller has to reckon with an array left half done.
TEST(EncryptionUnitRequests, AnArraysLogicalDrivesGoOneByOneUntilOneFails)
{
    for (bool encoding : {true, false}) {
        SCOPED_TRACE(encoding ? "encode" : "plaintext");
        UnitRig rig;
        if (!encoding)
            rig.encrypt({0, 1, 2});
        // The engine does the refusing here, not the visit. Drive 1 passes the visit's own checks,
        // so the failure comes only after drive 0 has been sent.
        rig.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, 1);
        const Attributes given = {{Password, CryptoPassword}, {PreserveData, PreserveFalse},
                                  {UniqueId, "LD-0"}, {UniqueId, "LD-1"}, {UniqueId, "LD-2"}};
        const Core::OperationReturn result =
            encoding ? perform<Encode>(*rig.first, given) : perform<Disable>(*rig.first, given);
        // The refused request's status.
        EXPECT_EQ(result.getValueFor(Status), Failure);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
        const auto units = rig.units();
        EXPECT_EQ(indexesOf(units), (std::vector<uint32_t>{0, 1}));
        ASSERT_EQ(units.size(), 2u);
        EXPECT_TRUE(units[0].accepted);
        EXPECT_FALSE(units[1].accepted);
        // Drive 0 keeps the state asked for: encrypted after encoding (true), plaintext after the
        // other operation (false), which is the loop variable's value each time.
        EXPECT_EQ(rig.engine->unitEncrypted(Sim::BmicEncryption::LogicalDriveUnit, 0), encoding);
        // The visit's own login is ended.
        EXPECT_FALSE(rig.loggedIn());
    }
}

// Requests follow the caller's order of ids. An unknown id is skipped while another one names a
// logical drive; when no id does, the whole visit ends as an invalid argument.
TEST(EncryptionUnitRequests, TheUnitIdsOfAnArrayVisit)
{
    struct Case {
        const char* what;
        Attributes ids;
        const char* status;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        {"in the order given", {{UniqueId, "LD-2"}, {UniqueId, "LD-0"}}, Success, {2, 0}},
        {"an id naming nothing is passed over", {{UniqueId, "NO-SUCH"}, {UniqueId, "LD-1"}}, Success, {1}},
        // The search starts at the controller.
        {"another array's logical drive", {{UniqueId, "LD-3"}}, Success, {3}},
        {"no id", {}, Invalid, {}},
        {"ids naming nothing", {{UniqueId, "NO-SUCH"}}, Invalid, {}},
        // A physical drive or an array has no drive number: it would have
        // read as logical drive 0.
        {"a physical drive's id", {{UniqueId, "PD-5"}}, Invalid, {}},
        {"an array's id", {{UniqueId, "ARRAY-0"}, {UniqueId, "ARRAY-1"}}, Invalid, {}},
    };
    for (bool encoding : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(encoding ? "encode: " : "plaintext: ") + c.what);
            UnitRig rig;
            if (!encoding)
                rig.encrypt({0, 1, 2, 3});
            Attributes given = c.ids;
            // Both go in at the front, giving keep-data, password, then the row's ids in their own
            // order, which is the order the first row checks.
            given.insert(given.begin(), {Password, CryptoPassword});
            given.insert(given.begin(), {PreserveData, PreserveTrue});
            const Core::OperationReturn result =
                encoding ? perform<Encode>(*rig.first, given) : perform<Disable>(*rig.first, given);
            EXPECT_EQ(result.getValueFor(Status), c.status);
            if (c.sent.empty()) {
                EXPECT_EQ(result.getValueFor(ArgumentName), UniqueId);
            }
            EXPECT_EQ(indexesOf(rig.units()), c.sent);
            // Logged in with the password and out again.
            EXPECT_EQ(rig.verifies(), 1u);
            // The refused rows also count one verify, so the ids are resolved after the login, and
            // the way out of that refusal has to log out as well.
            EXPECT_FALSE(rig.loggedIn());
        }
    }
}

// Each row starts from an open crypto-officer login, so no refusal here comes from the want of
// one. A missing or invalid argument is named in the result, while a refusal by the filter carries
// an unavailable reason instead.
TEST(EncryptionUnitRequests, TheVisitsRefuseWithNothingSent)
{
    struct Case {
        const char* what;
        std::function<Core::OperationReturn(UnitRig&)> perform;
        const char* status;
        const char* detail; // the argument named, or the failure reason
    };
    const Case cases[] = {
        // Only the two values are taken: a misspelt one would have
        // encrypted without keeping the data.
        {"misspelt keep-data on a logical drive",
         [](UnitRig& r) {
             return perform<Encode>(*r.lds.at(1), {{PreserveData, "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRU"}});
         },
         Invalid, PreserveData},
        {"empty keep-data on an array",
         [](UnitRig& r) { return perform<Encode>(*r.first, {{PreserveData, ""}, {UniqueId, "LD-1"}}); }, Invalid,
         PreserveData},
        {"keep-data in lower case on a physical drive",
         [](UnitRig& r) {
             return perform<Encode>(*r.drive, {{PreserveData, "attr_value_encryption_encode_preserve_data_true"}});
         },
         Invalid, PreserveData},
        {"no keep-data on a logical drive", [](UnitRig& r) { return perform<Encode>(*r.lds.at(1), {}); }, Missing,
         PreserveData},
        {"no keep-data on an array", [](UnitRig& r) { return perform<Encode>(*r.first, {{UniqueId, "LD-1"}}); },
         Missing, PreserveData},
        // What the filter refuses is refused in the visit too.
        {"an encrypted logical drive encrypted again",
         [](UnitRig& r) {
             r.encrypt({1});
             return perform<Encode>(*r.lds.at(1), {{PreserveData, PreserveTrue}});
         },
         Failure, ""},
        {"a plaintext logical drive to plaintext", [](UnitRig& r) { return perform<Disable>(*r.lds.at(1), {}); },
         Failure, ""},
        {"a 4K-native drive", [](UnitRig& r) { return perform<Encode>(*r.native4k, {}); }, Failure, ""},
        {"encryption disabled",
         [](UnitRig& r) {
             r.drops("ATTR_NAME_ENCRYPTION_ENABLED");
             return perform<Encode>(*r.first, {{PreserveData, PreserveTrue}, {UniqueId, "LD-1"}});
         },
         Failure, ""},
        // Every named logical drive is checked before any is sent.
        {"an array entry naming an encrypted logical drive",
         [](UnitRig& r) {
             // LD-1 comes first and could be encrypted, yet no request goes out for it, because
             // LD-2 further down the list fails its check.
             r.encrypt({2});
             return perform<Encode>(*r.first, {{PreserveData, PreserveTrue}, {UniqueId, "LD-1"}, {UniqueId, "LD-2"}});
         },
         Invalid, UniqueId},
        {"an array entry naming a plaintext logical drive",
         [](UnitRig& r) {
             r.encrypt({1});
             return perform<Disable>(*r.first, {{UniqueId, "LD-1"}, {UniqueId, "LD-0"}});
         },
         Invalid, UniqueId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        rig.engine->clearSets();
        const Core::OperationReturn result = c.perform(rig);
        EXPECT_EQ(result.getValueFor(Status), c.status);
        const std::string detail = result.hasAttribute(ArgumentName) ? result.getValueFor(ArgumentName)
                                                                     : result.getValueFor(FailureReason);
        // An empty detail marks a refusal by the filter. Only the presence of a reason is checked
        // then, not its text.
        if (*c.detail != '\0') {
            EXPECT_EQ(detail, c.detail);
        } else {
            EXPECT_TRUE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
        }
        EXPECT_EQ(rig.setCount(), 0u);
    }
}

TEST(EncryptionUnitRequests, AUnitWithoutAControllerSendsNothing)
{
    UnitRig rig;
    // Attached to the root and not below a controller. The drive is OK and unencrypted, and the
    // call gives keep-data and a password, so the absent controller is what is left to refuse it
    // for.
    const auto lone = SchemaTest::attach(rig.root, SchemaTest::logicalDrive(7));
    UnitRig::set(lone, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {EncryptionName, EncryptionOff}});
    EXPECT_EQ(perform<Encode>(*lone, {{PreserveData, PreserveTrue}, {Password, CryptoPassword}}).getValueFor(Status),
              Failure);
    EXPECT_EQ(rig.setCount(), 0u);
}

// A password given to a visit that refuses before its login (a keep-data
// text it does not take, its filter's refusal, no controller above the
// unit) is left in the arguments; the framework wipes it as the perform
// clears them, so no block freed holds it.
TEST(EncryptionUnitRequests, ARefusedVisitLeavesItsPasswordInNoFreedBlock)
{
    // Without the allocator hooks freed blocks cannot be examined, so the test is skipped instead
    // of passing on a count that proves nothing.
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    struct Case {
        const char* what;
        bool encoding;
        std::function<DevicePtr(UnitRig&)> unit;
        const char* keepData; // null: none given
    };
    const auto second = [](UnitRig& r) -> DevicePtr { return r.lds.at(1)->getDevicePtr(); };
    const auto lone = [](UnitRig& r) -> DevicePtr {
        const auto drive = SchemaTest::attach(r.root, SchemaTest::logicalDrive(7));
        UnitRig::set(drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {EncryptionName, EncryptionOff}});
        return drive->getDevicePtr();
    };
    const Case cases[] = {
        {"encode: a keep-data text it does not take", true, second, "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRU"},
        {"encode: the filter refuses a 4K-native drive", true,
         [](UnitRig& r) -> DevicePtr { return r.native4k->getDevicePtr(); }, PreserveTrue},
        {"encode: no controller", true, lone, PreserveTrue},
        {"plaintext: the filter refuses a plaintext drive", false, second, nullptr},
        {"plaintext: no controller", false, lone, nullptr},
    };
    for (const Case& c : cases) {
        // In libstdc++ a string of up to 15 characters lives inside the string object and a longer
        // one in a block of its own. The two lengths therefore put the secret in different kinds
        // of block, and both have to be wiped.
        for (std::size_t length : {16u, 10u}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " bytes");
            UnitRig rig;
            const DevicePtr unit = c.unit(rig);
            const std::string secret = EncryptionSecretTest::madeSecret(length);
            Attributes given = {{Password, secret}};
            if (c.keepData != nullptr)
                given.push_back({PreserveData, c.keepData});
            Core::OperationReturn result;
            const std::size_t found =
                c.encoding ? EncryptionSecretTest::freedHoldingSecret<Encode>(unit, given, {secret}, result)
                           : EncryptionSecretTest::freedHoldingSecret<Disable>(unit, given, {secret}, result);
            // The rows prove something only if the visit really refused, and did so before its
            // login; the zero verifies below confirm the second part.
            EXPECT_FALSE(result);
            EXPECT_EQ(found, 0u);
            EXPECT_EQ(rig.setCount(), 0u);
            EXPECT_EQ(rig.verifies(), 0u);
        }
    }
}

} // namespace
