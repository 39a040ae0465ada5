// Unlocking a controller's volumes with its boot password: the filter's
// steps in order, the 4096-byte buffer sent, and a missing password.
#include "operations/encryption/volumes/WriteSetEncryptionUnlockVolumes.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace EncryptionOperationTest;
using Unlock = Operations::WriteSetEncryptionUnlockVolumes;

constexpr const char* BootPassword = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD";
constexpr const char* Attempts = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS";
constexpr uint32_t UnlockSet = 0x1A;
constexpr const char* Boot = "Boot#Pass1";

// A controller locked for want of its boot password, nobody logged in.
struct LockedRig : OperationRig {
    LockedRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
              {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
        // The boot password the engine expects, set under a login that is
        // then ended.
        Core::OperationReturn setup;
        std::string boot = Boot;
        loginAs(Encryption::CRYPTO_OFFICER);
        Encryption(*controller).SetBootPassword(boot, setup);
        Encryption(*controller).Logout();
        // Setting up the boot password goes through the same engine; without this, tests that
        // expect one set, or none, could count what the setup sent.
        engine->clearSets();
    }
    Core::OperationReturn unlock(const Attributes& arguments)
    {
        Unlock operation;
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }
};

// Each row alters one thing in a controller that the filter accepts, and asks the filter directly
// without a visit. An absent attempts count is taken as attempts left; a reported 0 refuses.
TEST(EncryptionUnlockVolumes, TheFilterStepByStep)
{
    struct Case {
        const char* what;
        std::function<void(LockedRig&)> prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"locked, nobody logged in", [](LockedRig&) {}, "available"},
        {"attempts absent", [](LockedRig& r) { r.drops(Attempts); }, "available"},
        {"one attempt left", [](LockedRig& r) { r.says({{Attempts, "1"}}); }, "available"},
        {"no attempt left", [](LockedRig& r) { r.says({{Attempts, "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED"},
        {"not locked", [](LockedRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUMES_NOT_LOCKED"},
        // The status test comes before the lock test.
        {"locked, status not OK", [](LockedRig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"encryption not enabled", [](LockedRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"self-test failed",
         [](LockedRig& r) {
             r.says({{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED"},
        {"one-button mode",
         [](LockedRig& r) { r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockedRig rig;
        c.prepare(rig);
        EXPECT_EQ(reasonOf(Unlock().pFilter()->applyImpl(rig.controller->getDevicePtr())), c.reason);
    }
}

TEST(EncryptionUnlockVolumes, TheBufferSent)
{
    struct Case {
        const char* what;
        std::string password;
        std::string field; // the first 32 bytes sent
        // Null where the engine is expected to refuse the password. The request has gone out by
        // then, so its bytes are checked in these rows as well.
        const char* status;
    };
    const std::string long40(40, 'x');
    // 16 characters and 16 more fill the field to its last byte: the password takes bytes 1 to 32
    // and byte 33 is the first zero.
    const std::string exact32 = "Abcdefgh#1234567" + std::string(16, 'z');
    // An empty password is still an argument given, so it is sent, as a field of zeros. An
    // argument left out altogether is refused with nothing sent, as the next test shows.
    const Case cases[] = {
        {"the boot password", Boot, Boot, "ATTR_VALUE_STATUS_SUCCESS"},
        {"exactly 32 bytes", exact32, exact32, nullptr},
        {"longer: its first 32 bytes", long40, long40.substr(0, 32), nullptr},
        {"empty", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockedRig rig;
        // Built here and not through unlock(), whose operation is gone on return, because the last
        // check reads the arguments left in it.
        Unlock operation;
        setArguments(operation, {{BootPassword, c.password}});
        const Core::OperationReturn result = operation.visit(*rig.controller);
        if (c.status != nullptr) {
            EXPECT_EQ(result.getValueFor(Status), c.status);
        } else {
            // A wrong password is the controller's refusal.
            EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
        }
        const auto sets = rig.engine->sets();
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets.front().subCommand, UnlockSet);
        const auto& data = sets.front().data;
        ASSERT_EQ(data.size(), 4096u);
        EXPECT_EQ(data[0], 1);
        // The password starts at byte 1, after the leading 1. The ten-character boot password
        // takes bytes 1 to 10, with 11 to 4095 zero. For the 40-character one the field ends at
        // byte 32, and the zero check that follows shows its last eight characters are dropped and
        // do not run on into the buffer.
        EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 1 + static_cast<long>(c.field.size())), c.field);
        EXPECT_TRUE(std::all_of(data.begin() + 1 + static_cast<long>(c.field.size()), data.end(),
                                [](uint8_t b) { return b == 0; }));
        // Holds in every row, so the password is taken out of the arguments even when the
        // controller refuses it.
        EXPECT_FALSE(operation.hasArgument(BootPassword));
    }
}

// A missing password is an argument error that names the argument. The filter's refusals are plain
// failures, and they come although the right password is given.
TEST(EncryptionUnlockVolumes, RefusalsSendNothing)
{
    struct Case {
        const char* what;
        std::function<void(LockedRig&)> prepare;
        Attributes arguments;
        const char* status;
    };
    const Case cases[] = {
        {"no password", [](LockedRig&) {}, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"attempts exhausted", [](LockedRig& r) { r.says({{Attempts, "0"}}); }, {{BootPassword, Boot}},
         "ATTR_VALUE_STATUS_FAILURE"},
        {"not locked", [](LockedRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED"); }, {{BootPassword, Boot}},
         "ATTR_VALUE_STATUS_FAILURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockedRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = rig.unlock(c.arguments);
        EXPECT_EQ(result.getValueFor(Status), c.status);
        if (c.arguments.empty()) {
            EXPECT_EQ(result.getValueFor(ArgumentName), BootPassword);
        }
        EXPECT_EQ(rig.setCount(), 0u);
    }
}

TEST(EncryptionUnlockVolumes, TheCapability)
{
    LockedRig rig;
    const auto capability = Unlock().getCapabilityPtr(rig.controller->getDevicePtr());
    // Asserted because the child is dereferenced next. The capability stays in a variable since
    // password only refers into it.
    ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 1);
    const auto& password = *capability->beginChild();
    EXPECT_EQ(password->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"), BootPassword);
    EXPECT_EQ(password->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_OPEN");
    // 32 is also the length at which the visit cuts the text. The limits describe the argument to
    // a caller; the visit does not apply the minimum, as the empty row of TheBufferSent shows.
    EXPECT_EQ(password->getValueFor("ATTR_NAME_MAXIMUM_VALUE"), "32");
    EXPECT_EQ(password->getValueFor("ATTR_NAME_MINIMUM_VALUE"), "8");
    ASSERT_EQ(std::distance(password->beginChild(), password->endChild()), 1);
    const auto& empty = *password->beginChild();
    // The one value listed is the empty text, marked neither default nor current, so a caller is
    // not shown or offered any password.
    EXPECT_EQ(empty->getValueFor(BootPassword), "");
    EXPECT_FALSE(empty->hasAttribute("ATTR_NAME_DEFAULT_VALUE"));
    EXPECT_FALSE(empty->hasAttribute("ATTR_NAME_CURRENT_VALUE"));
}

} // namespace
