// Choosing local key management or the key manager: the filter's steps,
// the visit's own login and right, the mode argument's two texts, the key
// name required or given for the chosen mode and refused when longer than
// its field, the
// remote key awaited on the virtual clock (found, not found, still in
// progress for all 480 reads), the mode request only on a change, and the
// capability's two modes with their key-name bounds.
#include "operations/encryption/keys/WriteSetEncryptionModeKeyManager.h"

#include "core/filters/Filter.h"
#include "platform/Kernel.h"
#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using Engine = Sim::BmicEncryption;

constexpr const char* Standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
// The two texts answer whether the controller manages its keys alone, so TRUE selects local keys
// and FALSE the key manager.
constexpr const char* Local = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
constexpr const char* Remote = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* LocalKekSet = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET";
constexpr const char* RemoteKekSet = "ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET";
constexpr uint32_t SetRemoteKey = 0x0A, SetMode = 0x0D, SetLocalKey = 0x13;
// Bits of the engine's status word. The mode word sent with SetMode places them differently: on is
// 0x1, local keys 0x2 and plaintext volumes 0x4.
constexpr uint32_t StatusOn = 0x1, StatusLocal = 0x4, StatusPlaintext = 0x80000;
// Chosen to fall between the limits: 40 characters pass the capability's 64 but not the local
// key's 32-byte field. Its first 32 characters, ending in "forty", serve as the longest name that
// fits. Name64 fills the remote field exactly.
const std::string Name40 = "a local master key name of forty chars..";  // 40
const std::string Name64(64, 'R');

// Encryption on with plaintext volumes and local keys under a local key
// name, the crypto officer logged in.
struct KeyManagerRig : OperationRig {
    explicit KeyManagerRig(uint32_t status = StatusOn | StatusLocal | StatusPlaintext)
    {
        engine->setEncryptionStatus(status);
        says({{LocalKekSet, "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE"}});
        // A constructor cannot use the fatal ASSERT form, which returns from a void function, so a
        // failed login is recorded here and the test runs on.
        EXPECT_TRUE(loginAs(E::CRYPTO_OFFICER));
        // Drops whatever the login sent, so that sent() afterwards lists the visit's requests
        // alone. A test that logs in again has to clear the record again.
        engine->clearSets();
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    std::vector<uint32_t> sent() const
    {
        std::vector<uint32_t> found;
        for (const auto& set : engine->sets())
            found.push_back(set.subCommand);
        return found;
    }
    // Kept as a member, not made anew in perform, so that a test can look at the arguments left in
    // the operation after its visit.
    Operations::WriteSetEncryptionModeKeyManager operation;
};

// Each rig starts with the crypto officer logged in and nothing in the way, so a case adds just
// the fault it is about. The filter runs directly, without a visit.
TEST(EncryptionModeKeyManagerFilter, TheFirstFailingStepDecides)
{
    using Prepare = std::function<void(KeyManagerRig&)>;
    const auto onDrive = [](KeyManagerRig& r, unsigned short n, const char* name, const char* value) {
        r.logicalDrive(n, {{name, value}});
    };
    struct Case {
        const char* what;
        Prepare prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"ready", [](KeyManagerRig&) {}, "available"},
        {"nobody logged in", [](KeyManagerRig& r) { Encryption(*r.controller).Logout(); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"},
        {"the login idle 1200 s", [](KeyManagerRig& r) { r.idle(1200); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"the user may not set the mode",
         [](KeyManagerRig& r) {
             // The rig has already logged the crypto officer in, so that login is ended before the
             // user's begins.
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
         },
         PrivilegeReason},
        {"a re-key and a drive without its key: the re-key is named",
         [&](KeyManagerRig& r) {
             // The keyless drive is drive 0 and the re-key is on drive 1. Naming the re-key
             // therefore shows that the transforming check comes first for the drives as a whole,
             // and not that the first faulty drive decides.
             onDrive(r, 0, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY");
             onDrive(r, 1, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING",
                     "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE");
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"a drive without its key",
         [&](KeyManagerRig& r) { onDrive(r, 0, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_MISSING"},
        {"locked for want of the boot password",
         [](KeyManagerRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
        {"one-button mode",
         [](KeyManagerRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyManagerRig rig;
        c.prepare(rig);
        EXPECT_EQ(c.reason, reasonOf(rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr())));
    }
}

// Covers the visit's argument checks, its login and right checks and the length of the local key
// name. In each case the engine must receive nothing, because a key name sent before a refusal
// would leave the change half done.
TEST(EncryptionModeKeyManager, RefusesBeforeSendingAnything)
{
    using Prepare = std::function<void(KeyManagerRig&)>;
    struct Case {
        const char* what;
        Prepare prepare;
        Attributes arguments;
        const char* status;
        const char* named; // the argument, or the failure reason
    };
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    // A key name is required when the chosen mode has none set: the rig publishes a local one, so
    // the local case has to drop it, while no remote one is published. The mode text must match
    // exactly, letter case included.
    const Case cases[] = {
        {"no mode", [](KeyManagerRig&) {}, {{KekName, Name40}}, Missing, Standalone},
        {"the key manager without a remote key name", [](KeyManagerRig&) {}, {{Standalone, Remote}}, Missing, KekName},
        {"local without a local key name", [](KeyManagerRig& r) { r.drops(LocalKekSet); }, {{Standalone, Local}},
         Missing, KekName},
        // Would otherwise read as the key manager.
        {"a mode text in another case", [](KeyManagerRig&) {},
         {{Standalone, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_true"}, {KekName, Name40}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Standalone},
        {"nobody logged in", [](KeyManagerRig& r) { Encryption(*r.controller).Logout(); },
         {{Standalone, Remote}, {KekName, Name64}}, Failure, TimeoutFailure},
        {"a login idle 1200 s", [](KeyManagerRig& r) { r.idle(1200); }, {{Standalone, Remote}, {KekName, Name64}},
         Failure, TimeoutFailure},
        {"the user without the mode right",
         [](KeyManagerRig& r) {
             Encryption(*r.controller).Logout();
             ASSERT_TRUE(r.loginAs(E::USER));
             // The second login may have added sets after the rig cleared its record, and the
             // check below expects none.
             r.engine->clearSets();
         },
         {{Standalone, Remote}, {KekName, Name64}}, Failure, PrivilegeReason},
        // The capability offers 64 characters; the local key's field holds
        // 32. Neither the name nor the switch from the key manager is sent.
        {"a local key name longer than its field",
         [](KeyManagerRig& r) { r.engine->setEncryptionStatus(StatusOn); },
         {{Standalone, Local}, {KekName, Name40}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", KekName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyManagerRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status));
        // The texts are compared, not the pointers. A plain failure is explained by its reason, a
        // missing or invalid argument by its name.
        EXPECT_EQ(c.named, result.getValueFor(std::string(c.status) == Failure ? FailureReason : ArgumentName));
        EXPECT_TRUE(rig.sent().empty());
        // A refused visit must not leave a key name behind in the operation's arguments. Both
        // names are looked for in each case, whichever one was given.
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name40);
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name64);
    }
}

// The two requests are independent: the key name goes out if one is given, the mode only if it
// differs from the present one. When both are due the name goes first, so the new mode never
// starts without its key.
TEST(EncryptionModeKeyManager, SetsTheKeyNameOfTheChosenModeAndTheModeOnlyOnAChange)
{
    struct Case {
        const char* what;
        uint32_t status;
        bool remoteKeySet;
        Attributes arguments;
        // The engine's answers to successive key-status reads. Their count is also the expected
        // number of reads, so the visit must stop at the last one and not before.
        std::vector<std::array<uint8_t, 3>> keyStatuses;
        std::vector<uint32_t> sent;
        // Compared only when a mode request was sent; 0 in the other cases is a filler.
        uint32_t modeWord;
    };
    // For a new remote key, {3, 0, 0} does not end the wait and {3, 0, 3} does, so the third byte
    // must follow. For a replaced key the second byte reaching 3 is enough. Leaving local keys
    // with status 0x80005 gives 0x1 + 0x4 = 0x5; returning to them with status 0x1 gives 0x1 + 0x2
    // = 0x3.
    const Case cases[] = {
        {"local already, its key name set, none given", StatusOn | StatusLocal, false, {{Standalone, Local}}, {}, {}, 0},
        {"a local key name of its field's 32 bytes renamed", StatusOn | StatusLocal, false,
         {{Standalone, Local}, {KekName, Name40.substr(0, 32)}}, {}, {SetLocalKey}, 0},
        {"to the key manager: the key awaited, then the mode", StatusOn | StatusLocal | StatusPlaintext, false,
         {{Standalone, Remote}, {KekName, Name64}}, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}, {SetRemoteKey, SetMode}, 0x5},
        {"back to local keys with its name kept", StatusOn, true, {{Standalone, Local}}, {}, {SetMode}, 0x3},
        {"a remote key replaced: done by its reset byte", StatusOn, true, {{Standalone, Remote}, {KekName, Name64}},
         {{0, 1, 0}, {0, 3, 0}}, {SetRemoteKey}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyManagerRig rig(c.status);
        if (c.remoteKeySet)
            rig.says({{RemoteKekSet, "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE"}});
        if (!c.keyStatuses.empty())
            rig.engine->scriptKeyStatus(c.keyStatuses);
        const Core::OperationReturn result = rig.perform(c.arguments);
        ASSERT_TRUE(result) << result.getValueFor(FailureReason);
        EXPECT_EQ(c.sent, rig.sent());
        EXPECT_EQ(c.keyStatuses.size(), rig.engine->keyStatusReads());
        // The comparison of sent requests above is not fatal, so these guards keep front() from
        // being called on an empty list when a request is absent.
        if (!rig.engine->sets(SetMode).empty()) {
            EXPECT_EQ(c.modeWord, Sim::le32At(rig.engine->sets(SetMode).front().data, 20));
        }
        if (!rig.engine->sets(SetLocalKey).empty()) {
            // Both key-name requests carry the name from byte 20, in 32 bytes for the local key
            // and 64 for the remote one. Names that fill the whole field show that no character is
            // cut off at its end.
            EXPECT_EQ(Name40.substr(0, 32), Sim::textAt(rig.engine->sets(SetLocalKey).front().data, 20, 32));
        }
        if (!rig.engine->sets(SetRemoteKey).empty()) {
            EXPECT_EQ(Name64, Sim::textAt(rig.engine->sets(SetRemoteKey).front().data, 20, 64));
        }
        EncryptionSecretTest::holdsNoText(result, Name64);
        EncryptionSecretTest::argumentsHoldNoText(rig.operation, Name64);
    }
}

// The mode may change only once the remote key is known to be there; otherwise the controller
// would be switched to a key manager whose key it does not have.
TEST(EncryptionModeKeyManager, ARemoteKeyNotRetrievedLeavesTheModeAlone)
{
    struct Case {
        const char* what;
        std::array<uint8_t, 3> answer; // on every read
        size_t reads;
        const char* reason;
    };
    // A first byte of 4 is final and ends the wait on the first read. With 5 or 0 the visit keeps
    // asking up to 480 times, at 250 ms each about 120 s, and then reports the reason that fits
    // the answer.
    const Case cases[] = {
        {"not found stops at once", {4, 0, 0}, 1, "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND"},
        {"a communication failure for every read", {5, 0, 0}, 480,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE"},
        {"nothing reported for every read", {0, 0, 0}, 480, "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyManagerRig rig;
        rig.engine->scriptKeyStatus({c.answer});
        const uint64_t before = Platform::current().monotonicMicroseconds();
        const Core::OperationReturn result = rig.perform({{Standalone, Remote}, {KekName, Name64}});
        const uint64_t waited = Platform::current().monotonicMicroseconds() - before;
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor(Status));
        EXPECT_EQ(c.reason, result.getValueFor(FailureReason));
        EXPECT_EQ(c.reads, rig.engine->keyStatusReads());
        // The key name has gone out by then, but no mode request follows it.
        EXPECT_EQ((std::vector<uint32_t>{SetRemoteKey}), rig.sent());
        // 250 ms after each read that did not end the wait.
        EXPECT_GE(waited, (c.reads - 1) * 250000u);
        // The extra second leaves room for time spent outside the pauses. For 480 reads the window
        // is 119.75 s to 121 s, for a single read 0 to 1.25 s.
        EXPECT_LE(waited, c.reads * 250000u + 1000000u);
    }
}

// When the engine refuses the name itself there is no key to wait for. The visit must return that
// command's own failure, with its SCSI status, instead of replacing it with a retrieval failure
// after a long wait.
TEST(EncryptionModeKeyManager, ARefusedRemoteKeyNameKeepsItsFailureWithoutWaiting)
{
    KeyManagerRig rig;
    rig.engine->refuseSubCommand(SetRemoteKey);
    const uint64_t before = Platform::current().monotonicMicroseconds();
    const Core::OperationReturn result = rig.perform({{Standalone, Remote}, {KekName, Name64}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_EQ(0u, rig.engine->keyStatusReads());
    // Under one second on the same clock that runs to about 120 s in a full wait, so polling
    // cannot have taken place.
    EXPECT_LT(Platform::current().monotonicMicroseconds() - before, 1000000u);
    EXPECT_TRUE(rig.engine->sets(SetMode).empty());
}

TEST(EncryptionModeKeyManagerCapability, BothModesWithTheirBoundsThePresentOneCurrent)
{
    using EncryptionCapabilityTest::shapeOf;
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local);
        KeyManagerRig rig(local ? StatusOn | StatusLocal : StatusOn);
        // The "!" moves with the present mode, while "*" stays on local keys in both runs. Each
        // mode offers a key name, from 10 characters for local keys and from 1 for the key
        // manager, even though the rig already has a local key name set.
        const std::vector<std::string> expected = {
            "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED closed",
            std::string("  = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE *") + (local ? " !" : ""),
            "    ATTR_NAME_KEK_NAME open max=64 min=10",
            "      = ",
            std::string("  = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE") + (local ? "" : " !"),
            "    ATTR_NAME_KEK_NAME open max=64 min=1",
            "      = ",
        };
        EXPECT_EQ(expected, shapeOf(rig.operation.getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
