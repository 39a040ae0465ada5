// Naming a controller's key-management server: the name's first 64 bytes
// in a block without credentials, the filter (encryption support, and the
// role table's server right once a crypto-officer password is set, which a
// login past its time-out does not give), the capability and the visit's
// own tests.
#include "operations/encryption/keys/WriteSetEncryptionSetServerName.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace EncryptionOperationTest;
using E = Encryption;
using ServerName = Operations::WriteSetEncryptionSetServerName;

// Names the key server through the operation's visit and checks the outcome on two sides: the
// attributes returned and the block the simulated engine received. The filter is also applied
// directly, so that its answer and the visit's can be compared for the same controller state.
// Requests are counted from a point after the login, which keeps the login's own traffic out of
// the result.
constexpr const char* Name = "ATTR_NAME_ENCRYPTION_SERVER_NAME";

// Calls visit directly on a new operation, without going through the controller's perform. A
// refusal seen by these tests therefore comes from the visit itself, and no argument carries over
// between calls.
Core::OperationReturn perform(OperationRig& rig, const Attributes& arguments)
{
    ServerName operation;
    setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

TEST(EncryptionServerName, SendsTheFirst64BytesWithoutCredentials)
{
    struct Case {
        size_t length;
        size_t sent;
    };
    // The lengths sit on both sides of the 64-byte limit: 63 and 64 go out whole, 70 loses its
    // last 6 bytes. An empty name is still a given argument, so it succeeds and sends a block of
    // zeros.
    for (const Case c : {Case{63, 63}, Case{64, 64}, Case{70, 64}, Case{0, 0}}) {
        SCOPED_TRACE(c.length);
        OperationRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        std::string name;
        // Cycling letters make a wrong cut visible: of 70 bytes the first 64 start with 'a', while
        // the last 64 would start with 'g' (index 6).
        for (size_t i = 0; i < c.length; ++i)
            name += static_cast<char>('a' + i % 26);
        rig.engine->clearSets();
        EXPECT_EQ(perform(rig, {{Name, name}}).getValueFor(Status), "ATTR_VALUE_STATUS_SUCCESS");
        const auto sets = rig.engine->sets(0x0B);
        ASSERT_EQ(sets.size(), 1u);
        const std::vector<uint8_t>& block = sets.front().data;
        // Must hold before the iterator arithmetic below, which would run past the end of a
        // shorter block.
        ASSERT_EQ(block.size(), 512u);
        EXPECT_EQ(std::string(block.begin(), block.begin() + static_cast<long>(c.sent)), name.substr(0, c.sent));
        // No terminating zero needed at 64 bytes; everything after the name
        // is zero: no password and no role.
        EXPECT_TRUE(std::all_of(block.begin() + static_cast<long>(c.sent), block.end(), [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(rig.engine->serverName(), name.substr(0, c.sent));
    }
}

TEST(EncryptionServerName, TheFilterAsksTheServerRightOnceACryptoPasswordIsSet)
{
    // One controller state with its expected answer. NO_ROLE in loggedIn means that no login is
    // made, and reason is either the word "available" or the exact unavailable reason.
    struct Case {
        const char* what;
        std::function<void(OperationRig&)> prepare;
        E::eRole loggedIn;
        const char* reason;
    };
    const auto none = [](OperationRig&) {};
    // Without this attribute the filter takes the controller as not yet set up and asks for no
    // right at all.
    const auto noCryptoPassword = [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); };
    const Case cases[] = {
        // First setup: no crypto-officer password, nobody can log in yet.
        {"no crypto-officer password, nobody logged in", noCryptoPassword, E::NO_ROLE, "available"},
        {"not supported", [](OperationRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, E::NO_ROLE,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED"},
        {"self-test failed",
         [](OperationRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED"},
        {"crypto officer", none, E::CRYPTO_OFFICER, "available"},
        {"the user lacks the server right", none, E::USER, PrivilegeReason},
        // With nobody logged in, the anonymous entry decides.
        {"nobody logged in, anonymous entry without the right", none, E::NO_ROLE, PrivilegeReason},
        {"nobody logged in, anonymous entry with the right",
         [](OperationRig& r) {
             // The anonymous entry now holds 0x4, a bit the user's 0x440 lacks, so the permission
             // can only come from the anonymous entry.
             r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x440}, {2, "Anonymous", 0x4}});
         },
         E::NO_ROLE, "available"},
        // A login idle past its time-out grants nothing: the visit fails
        // as the firmware lock's does, with nothing sent.
        {"the crypto officer's login idle 1200 s", [](OperationRig& r) { r.idle(1200); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT"},
        {"the crypto officer's login idle 1199 s", [](OperationRig& r) { r.idle(1199); }, E::CRYPTO_OFFICER,
         "available"},
        {"an idle user without the right", [](OperationRig& r) { r.idle(1200); }, E::USER, PrivilegeReason},
        {"unreadable role table",
         [](OperationRig& r) {
             // The fault lasts Forever because the table must stay unreadable for the direct
             // filter call and for the visit after it. Without a readable table even the crypto
             // officer is refused.
             r.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                                              Sim::BmicController::Any, 2);
         },
         E::CRYPTO_OFFICER, PrivilegeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperationRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Runs after the login, because idle() has to age a login that already exists. At 1199 s
        // the crypto officer still passes and at 1200 s no longer. A user idle for 1200 s gets the
        // privilege reason instead of the time-out, so the missing right is judged first.
        c.prepare(rig);
        EXPECT_EQ(reasonOf(ServerName().pFilter()->applyImpl(rig.controller->getDevicePtr())), c.reason);
        // The visit asks the same and sends nothing when refused.
        const size_t before = rig.setCount();
        const Core::OperationReturn result = perform(rig, {{Name, "kms.example"}});
        const bool available = std::string(c.reason) == "available";
        EXPECT_EQ(static_cast<bool>(result), available);
        // Exactly one request when available: the visit adds no password verification of its own.
        // A refusal leaves the count unchanged.
        EXPECT_EQ(rig.setCount(), before + (available ? 1 : 0));
        // A missing right reaches the caller under the filter's own reason, while a timed-out
        // login is reported with the separate TimeoutFailure text.
        if (std::string(c.reason) == PrivilegeReason) {
            EXPECT_EQ(result.getValueFor(FailureReason), PrivilegeReason);
        }
        if (std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT") {
            EXPECT_EQ(result.getValueFor(FailureReason), TimeoutFailure);
        }
    }
}

TEST(EncryptionServerName, TheCapabilityAndAMissingName)
{
    OperationRig rig;
    const auto capability = ServerName().getCapabilityPtr(rig.controller->getDevicePtr());
    // Fatal, because the first child is dereferenced next.
    ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 1);
    const auto& name = *capability->beginChild();
    EXPECT_EQ(name->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"), Name);
    EXPECT_EQ(name->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_OPEN");
    // The advertised maximum equals the length at which the visit cuts the name. No minimum is
    // given, which agrees with the empty name being accepted.
    EXPECT_EQ(name->getValueFor("ATTR_NAME_MAXIMUM_VALUE"), "64");
    EXPECT_FALSE(name->hasAttribute("ATTR_NAME_MINIMUM_VALUE"));
    ASSERT_EQ(std::distance(name->beginChild(), name->endChild()), 1);
    EXPECT_EQ((*name->beginChild())->getValueFor(Name), "");
    EXPECT_FALSE((*name->beginChild())->hasAttribute("ATTR_NAME_DEFAULT_VALUE"));
    EXPECT_FALSE((*name->beginChild())->hasAttribute("ATTR_NAME_CURRENT_VALUE"));

    // The crypto officer holds the server right, so the refusal below can only be due to the
    // missing argument.
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    const size_t before = rig.setCount();
    // Leaving the argument out differs from passing an empty name: this is refused and sends
    // nothing.
    const Core::OperationReturn result = perform(rig, {});
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_ARGUMENT_MISSING");
    EXPECT_EQ(result.getValueFor(ArgumentName), Name);
    EXPECT_EQ(rig.setCount(), before);
}

} // namespace
