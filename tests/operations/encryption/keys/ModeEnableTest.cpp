// Turning a controller's encryption on or off: the filter's steps in
// order, the mode word and the master-key name sent, the closed argument,
// the key-manager check, the visit's own login, time-out and right tests,
// and the capability with its master-key name.
#include "operations/encryption/keys/WriteSetEncryptionModeEnable.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;

constexpr const char* Enabled = "ATTR_NAME_ENCRYPTION_ENABLED";
constexpr const char* On = "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE";
constexpr const char* Off = "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
// Bits of the engine's status word, not of the mode word a request carries. Local keys are 0x4
// here but 0x2 in the mode word, and plaintext volumes are 0x80000 here but 0x4 there, so the two
// sets of numbers must not be mixed.
constexpr uint32_t LocalKeys = 0x4;
constexpr uint32_t Plaintext = 0x80000;

// Runs the filter on its own, without the visit, and turns its answer into text. A filter that
// lets the operation through reads as "available", so passing and failing cases can share one
// table column.
std::string filterReason(OperationRig& rig)
{
    return reasonOf(Operations::WriteSetEncryptionModeEnable().pFilter()->applyImpl(rig.controller->getDevicePtr()));
}

// Each call builds a new operation, so no argument is carried from one visit to the next. The
// filter is not applied here first: a refusal seen through this helper comes from the visit
// itself.
Core::OperationReturn perform(OperationRig& rig, const Attributes& arguments)
{
    Operations::WriteSetEncryptionModeEnable operation;
    setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

// Offline support is process-wide: a case that turns it on puts it back.
struct OfflineSupport {
    // The destructor writes false rather than the value it found, so false is the state every case
    // is taken to start from. Nesting two of these would end the outer one's setting as soon as
    // the inner one goes.
    explicit OfflineSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = on; }
    ~OfflineSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = false; }
};

// The order of the steps is proved by cases that break two steps at once and expect the reason of
// the earlier one. A case with a single fault shows just that its step exists, so moving a step in
// the filter needs a two-fault case to pin it.
TEST(EncryptionModeEnable, TheFirstFailingFilterStepDecides)
{
    using Prepare = std::function<void(OperationRig&)>;
    // The plain drive comes first and the encrypted one second, so a filter that looked at drive 0
    // alone would miss it. It is captured by reference in the cases below and must outlive them.
    const auto encrypted = [](OperationRig& r) {
        r.logicalDrive(0, {});
        r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"}});
    };
    struct Case {
        const char* what;
        Prepare prepare;
        bool offline;
        // NO_ROLE means the loop makes no login at all; any other role is logged in before prepare
        // runs.
        E::eRole loggedIn;
        const char* reason;
    };
    const Case cases[] = {
        {"ready, encryption off", [](OperationRig&) {}, false, E::CRYPTO_OFFICER, "available"},
        {"one-button mode before everything",
         [](OperationRig& r) {
             // Three steps would fail here: one-button mode, missing encryption support and no
             // login. The one-button reason must win over the other two.
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
             r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED");
         },
         false, E::NO_ROLE, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
        {"not supported", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, false,
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED"},
        {"no crypto-officer password",
         [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); }, false, E::USER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET"},
        {"nobody logged in", [](OperationRig&) {}, false, E::NO_ROLE,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN"},
        {"login idle 1200 s", [](OperationRig& r) { r.idle(1200); }, false, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"the user may not set the mode", [](OperationRig&) {}, false, E::USER, PrivilegeReason},
        {"encryption on with an encrypted drive",
         [&](OperationRig& r) {
             // The boot password is set as well, and that alone would be refused with its own
             // reason in a later case. Expecting the encrypted-volumes reason shows that the
             // drives are examined before the boot password.
             r.says({{Enabled, On}, {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
             encrypted(r);
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE"},
        {"encryption on with an encrypted drive, offline support", [&](OperationRig& r) {
             // The same drives as in the case before, but without the boot password, because its
             // step would still refuse the operation once offline support has let the drives pass.
             r.says({{Enabled, On}});
             encrypted(r);
         },
         true, E::CRYPTO_OFFICER, "available"},
        {"encryption off: encrypted drives do not block", encrypted, false, E::CRYPTO_OFFICER, "available"},
        {"boot password set",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_BOOT_PASSWORD_SET"},
        {"a re-key queued on a drive",
         [](OperationRig& r) {
             // The waiting re-key sits on the second drive, so the step has to go through the
             // drives and not stop at the first. A re-key that is merely queued counts as
             // transforming, just like the running encode in the next case.
             r.logicalDrive(0, {});
             r.logicalDrive(1, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"an encode running",
         [](OperationRig& r) {
             r.logicalDrive(0, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"encryption off, volume creation disabled",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_NOT_READY"},
        {"encryption on: volume creation not looked at",
         [](OperationRig& r) {
             // The same disabled volume creation that blocks turning encryption on is accepted
             // here, since encryption is already on. The pair of cases pins the condition as well
             // as the check.
             r.says({{Enabled, On},
                     {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"}});
         },
         false, E::CRYPTO_OFFICER, "available"},
        {"locked for want of the boot password",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         false, E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the rig is built and, being declared first, put back after the rig is
        // destroyed, so the whole life of the rig sees one value.
        OfflineSupport offline(c.offline);
        OperationRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            // The login has to come before prepare: some cases then drop the password attribute or
            // let 1200 s pass, and the idle time must count from an existing login.
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        c.prepare(rig);
        EXPECT_EQ(filterReason(rig), c.reason);
    }
}

// The visit builds the mode word from the requested state and from what the engine reports
// already. Losing the key-mode or plaintext bit on the way would change a setting the caller never
// mentioned.
TEST(EncryptionModeEnable, SendsTheModeWordKeepingKeyModeAndPlaintext)
{
    struct Case {
        const char* what;
        uint32_t status; // dwEncryptionStatus before
        Attributes arguments;
        std::vector<uint32_t> subCommands; // the sets, in order
        // Bit 0x1 is encryption on, 0x2 local keys and 0x4 plaintext volumes allowed. Turning on
        // with status 0x80004 gives 0x1 + 0x2 + 0x4 = 0x07; turning off with status 0x5 leaves
        // just 0x2.
        uint32_t modeWord;
    };
    // A master-key name given while turning on is sent ahead of the mode: 0x13 for local keys,
    // 0x0A for the key manager, then 0x0D. While turning off, the name is accepted but produces no
    // request. The last case has no local bit in its status, so its word is 0x1 + 0x4 = 0x05.
    const Case cases[] = {
        {"on, local keys with plaintext volumes", LocalKeys | Plaintext, {{Enabled, On}}, {0x0D}, 0x07},
        {"off, local keys", LocalKeys | 0x1, {{Enabled, Off}}, {0x0D}, 0x02},
        {"off ignores a master-key name", LocalKeys | 0x1, {{Enabled, Off}, {KekName, "LocalMaster1"}}, {0x0D}, 0x02},
        {"on, local keys, naming the local master key", LocalKeys, {{Enabled, On}, {KekName, "LocalMaster1"}},
         {0x13, 0x0D}, 0x03},
        {"on through the key manager, naming its master key", Plaintext, {{Enabled, On}, {KekName, "RemoteMaster1"}},
         {0x0A, 0x0D}, 0x05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        // Published for every case, though it matters to the key-manager one: turning on without
        // local keys is refused when retrieval is not valid. The local-key run after the loop
        // succeeds without it.
        rig.says({{"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS",
                   "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"}});
        rig.engine->setEncryptionStatus(c.status);
        // One answer that reports the remote key as retrieved. In the key-manager tests the same
        // three bytes end the wait for a remote key, so the 0x0A case can go on to its mode
        // request.
        rig.engine->scriptKeyStatus({{3, 0, 3}});
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        const Core::OperationReturn result = perform(rig, c.arguments);
        EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_SUCCESS");
        std::vector<uint32_t> sent;
        // The record is not cleared after the login, so it covers the login as well as the visit.
        // Sub-command 0x14 is left out of the comparison; any other set, from either of them, must
        // appear in the expected list in its order.
        for (const auto& set : rig.engine->sets())
            if (set.subCommand != 0x14)
                sent.push_back(set.subCommand);
        EXPECT_EQ(sent, c.subCommands);
        const auto mode = rig.engine->sets(0x0D);
        // Must be a fatal check, because back() on an empty list below would be undefined
        // behaviour.
        ASSERT_EQ(mode.size(), 1u);
        // The request holds the crypto officer's password in bytes 0 to 15, a 32-bit zero at 16
        // and the mode word, little-endian, at 20. The checks below cover the first two parts.
        EXPECT_EQ(Sim::le32At(mode.back().data, 20), c.modeWord);
        EXPECT_EQ(Sim::textAt(mode.back().data, 0, 16), EncryptionTest::CryptoPassword);
        EXPECT_EQ(Sim::le32At(mode.back().data, 16), 0u);
        EXPECT_TRUE(mode.back().accepted);
    }
    // The engine keeps what was named.
    OperationRig rig;
    rig.engine->setEncryptionStatus(LocalKeys);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    EXPECT_TRUE(perform(rig, {{Enabled, On}, {KekName, "LocalMaster1"}}));
    EXPECT_EQ(rig.engine->localKekName(), "LocalMaster1");
    // 0x1 shows encryption on and 0x4 shows that local key mode survived the change. The mask
    // leaves the other status bits out of the check.
    EXPECT_EQ(rig.engine->encryptionStatus() & 0x5, 0x5u);
}

// A refusal is worth little if part of the change has already gone out, so each case also compares
// the number of sets before and after the visit.
TEST(EncryptionModeEnable, ArgumentsAndTheKeyManagerAreCheckedBeforeAnySet)
{
    struct Case {
        const char* what;
        uint32_t status;
        // With nullptr, neither the retrieval nor the connection status is published; the argument
        // cases use local keys and do not need them.
        const char* retrieval; // the key manager's retrieval status
        Attributes arguments;
        const char* status_;
        const char* detail; // argument name or failure reason
    };
    // An absent argument is reported as missing, while an empty one is present and therefore
    // invalid. The last two cases have status 0, which means the key manager, and both publish a
    // connection that is not configured; they differ in the retrieval status and in whether a key
    // name is given.
    const Case cases[] = {
        {"missing", LocalKeys, nullptr, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Enabled},
        {"another value", LocalKeys, nullptr, {{Enabled, "ATTR_VALUE_ENCRYPTION_ENABLED_MAYBE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Enabled},
        {"an empty value", LocalKeys, nullptr, {{Enabled, ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", Enabled},
        {"the key manager cannot serve keys", 0, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_INVALID",
         {{Enabled, On}, {KekName, "RemoteMaster1"}}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID"},
        {"the key manager is not configured", 0, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         {{Enabled, On}}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NOT_CONFIGURED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        rig.engine->setEncryptionStatus(c.status);
        if (c.retrieval != nullptr)
            rig.says({{"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", c.retrieval},
                      {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS",
                       "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED"}});
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // Counted after the login, because the login may send sets of its own and these must not
        // be charged to the visit.
        const size_t before = rig.setCount();
        const Core::OperationReturn result = perform(rig, c.arguments);
        EXPECT_EQ(result.getValueFor(Status), c.status_);
        // Argument errors name the argument, the other refusals carry a failure reason. One column
        // serves both, the argument name being taken when the result has one.
        EXPECT_EQ(result.hasAttribute(ArgumentName) ? result.getValueFor(ArgumentName) : result.getValueFor(FailureReason),
                  c.detail);
        EXPECT_EQ(rig.setCount(), before);
    }
    // Turning off never asks the key manager.
    OperationRig rig;
    rig.says({{"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS",
               "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_INVALID"}});
    // Encryption on without the local bit, so the key manager is in charge and its retrieval is
    // invalid. That state refuses turning on, yet turning off goes through, and with no bit left
    // to keep the mode word is 0.
    rig.engine->setEncryptionStatus(0x1);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    EXPECT_TRUE(perform(rig, {{Enabled, Off}}));
    EXPECT_EQ(Sim::le32At(rig.engine->sets(0x0D).back().data, 20), 0u);
}

// The visit must hold its own checks, since it can be called without the filter having been asked.
// The arguments are well formed in each case, so the refusal can come from the rig's state alone.
TEST(EncryptionModeEnable, TheVisitRefusesWhatItsFilterRefusesAndSendsNothing)
{
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        const char* failureReason;   // nullptr: the filter's reason is carried
        const char* unavailableReason;
    };
    // The visit gives one time-out failure for both an idle login and no login, where the filter
    // has a reason for each. A missing right is also a failure reason, while the boot password
    // comes back as the filter's unavailable reason in another attribute.
    const Case cases[] = {
        {"a login idle for 1200 s", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER)); r.idle(1200); },
         TimeoutFailure, nullptr},
        {"nobody logged in", [](OperationRig&) {}, TimeoutFailure, nullptr},
        {"the user lacks the mode right", [](OperationRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); }, PrivilegeReason,
         nullptr},
        {"a boot password set",
         [](OperationRig& r) {
             // ASSERT_TRUE inside a lambda returns from the lambda, not from the test. After a
             // failed login the loop would still run the case, so a login error may be followed by
             // further failures.
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             r.says({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
         },
         nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_BOOT_PASSWORD_SET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        c.prepare(rig);
        // Taken after prepare, which may have logged in and so added sets.
        const size_t before = rig.setCount();
        const Core::OperationReturn result = perform(rig, {{Enabled, On}, {KekName, "LocalMaster1"}});
        EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
        if (c.failureReason != nullptr) {
            EXPECT_EQ(result.getValueFor(FailureReason), c.failureReason);
        } else {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.unavailableReason);
        }
        EXPECT_EQ(rig.setCount(), before);
    }
    // A login within its time is refreshed by the set: 1199 s, the change,
    // 1199 s more, and the login still holds.
    OperationRig rig;
    rig.engine->setEncryptionStatus(LocalKeys);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.idle(1199);
    EXPECT_TRUE(perform(rig, {{Enabled, On}}));
    // Together 2398 s have passed since the login, well past the 1200 s at which it expires. It
    // can still hold only if the successful change restarted the idle time.
    rig.idle(1199);
    EXPECT_TRUE(Encryption(*rig.controller).CheckTimeoutNotExpired());
}

// The self-test failure is switched on after the login, so the login is made with a healthy engine
// and the visit is the one to meet it. The result must name the self-test instead of giving just a
// general failure.
TEST(EncryptionModeEnable, ARefusedModeNamesAFailedSelfTest)
{
    OperationRig rig;
    rig.engine->setEncryptionStatus(LocalKeys);
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.engine->failSelfTest();
    const Core::OperationReturn result = perform(rig, {{Enabled, On}});
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor(FailureReason), "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED");
}

// The capability as text: each instance with its markers, and the
// master-key class under an instance with its bounds.
std::string capabilityText(const Core::Capability& root)
{
    // Flattens the tree so that one string comparison covers values, order and markers. "(d)"
    // marks a default and "(c)" a current value; for example "X: A(d) B(c)" is attribute X with A
    // as default and B as the present value. A nested class follows its instance in brackets, as
    // its name, range, minimum..maximum and quoted values.
    std::string text;
    for (auto c = root.beginChild(); c != root.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        text += name + ":";
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            // An instance keeps its value under the attribute name that its class announces, so
            // the name read from the parent is the key for the lookup. The nested class below
            // works the same way with its own name.
            text += " " + (*i)->getValueFor(name);
            if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                text += "(d)";
            if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE"))
                text += "(c)";
            for (auto k = (*i)->beginChild(); k != (*i)->endChild(); ++k) {
                const std::string kek = (*k)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
                text += "[" + kek + " " + (*k)->getValueFor("ATTR_NAME_INSTANCE_RANGE") + " " +
                        (*k)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + ".." + (*k)->getValueFor("ATTR_NAME_MAXIMUM_VALUE");
                // Either marker on a nested value would show as "(marked)". The expected text has
                // none, so the empty key name must be offered neither as a default nor as the
                // current value.
                for (auto v = (*k)->beginChild(); v != (*k)->endChild(); ++v)
                    text += " '" + (*v)->getValueFor(kek) + "'" +
                            ((*v)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") || (*v)->hasAttribute("ATTR_NAME_CURRENT_VALUE")
                                 ? "(marked)"
                                 : "");
                text += "]";
            }
        }
    }
    return text;
}

// The name is asked for under the "on" value alone. With local keys it appears whenever no local
// key is set, even if encryption is already on; with the key manager a missing remote key brings
// it up only while encryption is off.
TEST(EncryptionModeEnable, TheCapabilityAsksForAMasterKeyNameWhenNoneIsSet)
{
    const std::string kek = "[ATTR_NAME_KEK_NAME ATTR_VALUE_INSTANCE_RANGE_OPEN 8..64 '']";
    struct Case {
        const char* what;
        Attributes attributes;
        std::string expected;
    };
    // "On" is the default in each case, while the current marker follows the published state. With
    // nothing published the controller counts as off and no key name is asked for, so the name
    // needs an explicit "not set" and not just a missing attribute.
    const Case cases[] = {
        {"off, key manager, no remote key",
         {{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_FALSE"}},
         "ATTR_NAME_ENCRYPTION_ENABLED: ATTR_VALUE_ENCRYPTION_ENABLED_TRUE(d)" + kek +
             " ATTR_VALUE_ENCRYPTION_ENABLED_FALSE(c)"},
        {"on, key manager, no remote key",
         {{Enabled, On},
          {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_FALSE"}},
         "ATTR_NAME_ENCRYPTION_ENABLED: ATTR_VALUE_ENCRYPTION_ENABLED_TRUE(d)(c) ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"on, local keys, no local key",
         {{Enabled, On},
          {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_FALSE"}},
         "ATTR_NAME_ENCRYPTION_ENABLED: ATTR_VALUE_ENCRYPTION_ENABLED_TRUE(d)(c)" + kek +
             " ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"off, local keys, a local key set",
         {{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE"}},
         "ATTR_NAME_ENCRYPTION_ENABLED: ATTR_VALUE_ENCRYPTION_ENABLED_TRUE(d) ATTR_VALUE_ENCRYPTION_ENABLED_FALSE(c)"},
        {"nothing published",
         {},
         "ATTR_NAME_ENCRYPTION_ENABLED: ATTR_VALUE_ENCRYPTION_ENABLED_TRUE(d) ATTR_VALUE_ENCRYPTION_ENABLED_FALSE(c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nobody is logged in on this rig: the capability is built from the published attributes
        // without a login.
        OperationRig rig;
        rig.says(c.attributes);
        Operations::WriteSetEncryptionModeEnable operation;
        const auto capability = operation.getCapabilityPtr(rig.controller->getDevicePtr());
        EXPECT_EQ(capabilityText(*capability), c.expected);
    }
}

} // namespace
