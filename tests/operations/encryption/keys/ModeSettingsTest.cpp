// The mixed-volume and master-key-name settings: both filters' steps, the
// mode word the mixed-volume setting writes for each state the controller
// is in, the key name in local and in key-manager mode with a usable and
// an unusable key manager, and both visits asking the login, its time-out
// and the role's right again with nothing sent.
#include "operations/encryption/keys/WriteSetEncryptionModeKeyName.h"
#include "operations/encryption/keys/WriteSetEncryptionModeMixedVols.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using MixedVols = Operations::WriteSetEncryptionModeMixedVols;
using KeyName = Operations::WriteSetEncryptionModeKeyName;

// This and the next two are bits of the status the controller reports, not of the mode word it is
// sent. Local keys are 0x4 in the status but 0x2 in the mode word, and plaintext volumes are
// 0x80000 against 0x4.
constexpr uint32_t EncryptionOnBit = 0x1;
constexpr uint32_t LocalKeys = 0x4;
constexpr uint32_t Plaintext = 0x80000;
// From here on the numbers are sub-commands. SetIkek and SetLocalKek both carry the master key's
// name; the controller's key mode decides which of them is used.
constexpr uint32_t SetMode = 0x0D;
constexpr uint32_t SetIkek = 0x0A;
constexpr uint32_t SetLocalKek = 0x13;
constexpr uint32_t VerifyPassword = 0x14;
constexpr const char* Mixed = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
constexpr const char* MixedOn = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE";
constexpr const char* MixedOff = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* Retrieval = "ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS";
constexpr const char* MissingKeys = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS";

// Visits the controller with a new operation and without asking the filter first, so a refusal
// seen through it comes from the visit's own checks.
template <class Operation>
Core::OperationReturn perform(OperationRig& rig, const Attributes& given)
{
    Operation operation;
    setArguments(operation, given);
    return operation.visit(*rig.controller);
}

// The sets the engine was sent, the password checks of logins left out.
std::vector<uint32_t> setsSent(const OperationRig& rig)
{
    std::vector<uint32_t> sent;
    for (const auto& set : rig.engine->sets())
        if (set.subCommand != VerifyPassword)
            sent.push_back(set.subCommand);
    return sent;
}

// The filter's answer as text: "available", or the reason it gives for refusing.
template <class Operation>
std::string reasonFor(OperationRig& rig)
{
    // The unnamed operation lives until the end of this statement, so it outlasts the use of the
    // filter obtained from it.
    return reasonOf(Operation().pFilterImpl()->applyImpl(rig.controller->getDevicePtr()));
}

// Both filters are run on the same prepared controller, so each row shows where their steps agree
// and where they part.
TEST(EncryptionModeSettingsFilter, StepsOfBoth)
{
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        const char* mixed;
        const char* keyName;
    };
    // A failed ASSERT_TRUE inside a lambda leaves only the lambda. The test goes on, and the
    // filters then report the missing login as well.
    const auto asUser = [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); };
    const auto asCrypto = [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER)); };
    const Case cases[] = {
        {"crypto officer", asCrypto, "available", "available"},
        // Before the login is looked at.
        {"one-button mode, nobody logged in",
         [](OperationRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
        {"nobody logged in", [](OperationRig&) {}, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN",
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"},
        {"no crypto-officer password", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET"},
        {"login idle 1200 s", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER)); r.idle(1200); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"user with neither right", asUser, PrivilegeReason, PrivilegeReason},
        // Each asks its own right alone.
        {"user who may name the master key", [](OperationRig& r) {
             // The last number of a role is its mask of rights. With 0x2 the user passes the
             // key-name filter alone; the next case gives 0x10 and passes the mixed-volume filter
             // alone.
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x2}, {2, "Anonymous", 0x8}});
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason, "available"},
        {"user who may set the mode", [](OperationRig& r) {
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x10}, {2, "Anonymous", 0x8}});
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         "available", PrivilegeReason},
        {"locked for its boot password", [](OperationRig& r) {
             // The crypto officer is logged in here, so neither the login nor the rights can
             // explain the refusal: the lock stops both operations by itself.
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
        {"an encrypted drive without its key", [](OperationRig& r) {
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             // Drive 0 is healthy and drive 1 lacks its key, and one such drive is enough to
             // refuse the key name. The mixed-volume setting does not look at this.
             r.logicalDrive(0, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
             r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"}});
         },
         "available", MissingKeys},
        {"a plaintext drive without its key, an encrypted one failed", [](OperationRig& r) {
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             // The two conditions are split over two drives: one has the status but is not
             // encrypted, the other is encrypted but has another status. The filter must find both
             // on the same drive before it refuses.
             r.logicalDrive(0, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"}});
             r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "available", "available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new rig, so logins, roles and drives from one row cannot reach the
        // next.
        OperationRig rig;
        c.prepare(rig);
        EXPECT_EQ(c.mixed, reasonFor<MixedVols>(rig));
        EXPECT_EQ(c.keyName, reasonFor<KeyName>(rig));
    }
}

// The whole mode is written again: auto-convert off, plaintext volumes as
// asked, key mode and encryption switch as the controller has them.
TEST(EncryptionModeMixedVols, TheModeWordForEachState)
{
    // Worked example: status 0x80005 means encryption on, local keys and plaintext allowed. Asking
    // for MixedOff keeps 0x1 and 0x2 and drops 0x4, which gives 0x03. Only the exact MixedOn text
    // turns plaintext volumes on; the empty text and the one ending in lower-case true are taken
    // as off, not refused.
    const struct {
        uint32_t status;
        const char* value;
        uint32_t word;
    } cases[] = {
        {0, MixedOn, 0x04},
        {EncryptionOnBit, MixedOn, 0x05},
        {LocalKeys, MixedOn, 0x06},
        {EncryptionOnBit | LocalKeys | Plaintext, MixedOff, 0x03},
        {EncryptionOnBit | Plaintext, "", 0x01},
        {EncryptionOnBit | LocalKeys, "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_true", 0x03},
        {LocalKeys | Plaintext, MixedOn, 0x06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.value);
        OperationRig rig;
        // The key mode and the encryption switch in the expected word come from this status, as
        // the request itself names neither.
        rig.engine->setEncryptionStatus(c.status);
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        const Core::OperationReturn result = perform<MixedVols>(rig, {{Mixed, c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor(Status));
        const auto mode = rig.engine->sets(SetMode);
        // Must stop the test on failure, because the lines below read mode[0].
        ASSERT_EQ(1u, mode.size());
        // The mode word is a little-endian 32-bit value at byte 20 of the data. The first 16 bytes
        // hold the password, taken from the login and not from an argument.
        EXPECT_EQ(c.word, Sim::le32At(mode[0].data, 20));
        EXPECT_EQ(EncryptionTest::CryptoPassword, Sim::textAt(mode[0].data, 0, 16));
    }
}

// Local mode sends the name with SetLocalKek. Key-manager mode sends it with SetIkek, and only
// when the retrieval status is VALID or NOT_NEEDED; any other state here fails before a set goes
// out.
TEST(EncryptionModeKeyName, LocalAndKeyManagerModes)
{
    const struct {
        const char* what;
        uint32_t status;
        const char* retrieval; // null: not published
        const char* result;
        const char* reason;
        // The expected sets also choose the final check: the name is looked up as the local or the
        // remote one, and an empty list looks up neither.
        std::vector<uint32_t> sets;
    } cases[] = {
        // The key manager is not asked in local key mode.
        {"local keys", LocalKeys, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_INVALID", "ATTR_VALUE_STATUS_SUCCESS",
         "", {SetLocalKek}},
        {"key manager usable", EncryptionOnBit, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         "ATTR_VALUE_STATUS_SUCCESS", "", {SetIkek}},
        {"key manager not needed", EncryptionOnBit, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED",
         "ATTR_VALUE_STATUS_SUCCESS", "", {SetIkek}},
        {"key manager unusable", EncryptionOnBit, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_INVALID",
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID", {}},
        {"key manager status unknown", EncryptionOnBit, nullptr, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        rig.engine->setEncryptionStatus(c.status);
        // The same script is loaded for every row, so among the key-manager rows the retrieval
        // status alone makes the difference.
        rig.engine->scriptKeyStatus({{3, 0, 3}});
        // A null leaves the attribute off the controller altogether. The result is the same as for
        // a status published as invalid.
        if (c.retrieval != nullptr)
            rig.says({{Retrieval, c.retrieval}});
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // Fifteen characters, which fits both the 10 to 64 allowed with local keys and the 1 to 64
        // allowed with a key manager.
        const Core::OperationReturn result = perform<KeyName>(rig, {{KekName, "Master-Key-0001"}});
        EXPECT_EQ(c.result, result.getValueFor(Status));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        // setsSent leaves out the password check made by the login above, so the list holds only
        // what the key-name operation sent.
        EXPECT_EQ(c.sets, setsSent(rig));
        if (c.sets == std::vector<uint32_t>{SetLocalKek}) {
            EXPECT_EQ("Master-Key-0001", rig.engine->localKekName());
        }
        if (c.sets == std::vector<uint32_t>{SetIkek}) {
            EXPECT_EQ("Master-Key-0001", rig.engine->ikekName());
        }
    }
}

// Nothing is sent for a missing argument, nor where the login, its
// time-out or the role's right fail in the visit itself.
TEST(EncryptionModeSettings, VisitsRefuseWithNothingSent)
{
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        Attributes given;
        const char* status;
        // Null marks the missing-argument row, where the name of the argument is checked and
        // differs between the two operations.
        const char* detail; // argument name or failure reason
    };
    const auto asCrypto = [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER)); };
    // The rows give both arguments at once, so one table serves both operations. A missing login
    // and an expired one end in the same failure here, while the filters tell them apart.
    const Case cases[] = {
        {"no argument", asCrypto, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", nullptr},
        {"nobody logged in", [](OperationRig&) {}, {{Mixed, MixedOn}, {KekName, "Master-Key-0001"}},
         "ATTR_VALUE_STATUS_FAILURE", TimeoutFailure},
        {"login expired", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER)); r.idle(1200); },
         {{Mixed, MixedOn}, {KekName, "Master-Key-0001"}}, "ATTR_VALUE_STATUS_FAILURE", TimeoutFailure},
        {"a role without the right", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); },
         {{Mixed, MixedOn}, {KekName, "Master-Key-0001"}}, "ATTR_VALUE_STATUS_FAILURE", PrivilegeReason},
    };
    for (bool mixed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mixed ? "mixed volumes: " : "key name: ") + c.what);
            OperationRig rig;
            // Local key mode keeps the key manager out of it, so a refused key name can only come
            // from the checks under test.
            rig.engine->setEncryptionStatus(LocalKeys);
            c.prepare(rig);
            // Has to stand between the preparation and the visit: it drops what the preparation
            // caused to be sent, so the record afterwards belongs to the visit.
            rig.engine->clearSets();
            const Core::OperationReturn result =
                mixed ? perform<MixedVols>(rig, c.given) : perform<KeyName>(rig, c.given);
            EXPECT_EQ(c.status, result.getValueFor(Status));
            if (c.detail != nullptr)
                EXPECT_EQ(c.detail, result.getValueFor(FailureReason));
            else
                EXPECT_EQ(mixed ? Mixed : KekName, result.getValueFor(ArgumentName));
            // Password checks are not counted by setsSent, so this says that neither a mode nor a
            // key name was sent.
            EXPECT_TRUE(setsSent(rig).empty());
        }
    }
}

TEST(EncryptionModeSettings, Capabilities)
{
    // The four combinations of the two bits that matter here. The zero is typed because a braced
    // list in a range-for needs one element type, and a plain 0 would be an int.
    for (uint32_t status : {uint32_t{0}, Plaintext, LocalKeys | Plaintext, LocalKeys}) {
        SCOPED_TRACE(status);
        OperationRig rig;
        rig.engine->setEncryptionStatus(status);
        const bool mixed = (status & Plaintext) != 0;
        const bool local = (status & LocalKeys) != 0;
        // Nobody is logged in during this test: the capabilities are built from the controller's
        // state and leave the login to the filter and the visit.
        const auto volumes = MixedVols().getCapabilityPtr(rig.controller->getDevicePtr());
        // The (c) mark follows the present setting, while (d) stays on the off value. With
        // plaintext volumes not allowed, the off value carries both and reads "(d)(c)".
        EXPECT_EQ(std::vector<std::string>{std::string(Mixed) + ": " + MixedOn + (mixed ? "(c)" : "") + " " + MixedOff +
                                           "(d)" + (mixed ? "" : "(c)")},
                  ConfigTest::capabilityLines(*volumes));
        const auto name = KeyName().getCapabilityPtr(rig.controller->getDevicePtr());
        // The shortest name allowed depends on the key mode: 10 characters with local keys and 1
        // with a key manager. The upper limit is 64 in both.
        EXPECT_EQ(std::vector<std::string>{std::string(KekName) + (local ? " [10..64]: " : " [1..64]: ")},
                  ConfigTest::capabilityLines(*name));
    }
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS", MixedVols().nameImpl());
    EXPECT_EQ("OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", KeyName().nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, MixedVols().eTypeImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, KeyName().eTypeImpl());
}

} // namespace
