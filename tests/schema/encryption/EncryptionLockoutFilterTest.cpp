// The encryption lock-out filter on a controller: locked only with the
// locked value itself, and then with its reason, comment and advice.
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"

#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a new tree for each value, so a lock from one round cannot show in the next.
TEST(EncryptionLockoutFilter, OnlyALockedControllerIsRefusedWithItsAdvice)
{
    for (const char* value : {"", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}) {
        SCOPED_TRACE(value);
        const SchemaTest::DevicePtr root = SchemaTest::newRoot();
        const SchemaTest::DevicePtr controller = SchemaTest::attach(root, SchemaTest::controller("1"))->getDevicePtr();
        // The empty text stands for a controller that does not publish the attribute at all. It
        // must be available like the published false value, so presence alone does not lock.
        if (*value != '\0')
            controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", value));
        const Core::FilterReturn result = FilterEncryptionCheckControllerLockout().applyImpl(controller);
        // The expectation follows from the value, and the checks below hang on it: an available
        // answer must also carry no reason, comment or advice.
        const bool locked = std::string(value) == "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE";
        EXPECT_EQ(!locked, static_cast<bool>(result));
        EXPECT_EQ(locked ? "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED" : "",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(locked ? "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS "
                           "(pBootPasswordStatus->wStatus & BIT1)"
                         : "",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(locked ? "Enter or remove the boot-time controller password" : "",
                  result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
    // Without a device nothing says that it is locked, so the filter answers available.
    EXPECT_TRUE(static_cast<bool>(FilterEncryptionCheckControllerLockout().applyImpl(SchemaTest::DevicePtr())));
}

} // namespace
