// The shared filters the configuration operations chain: the full
// controller-status filter and the configured-controller filter, applied to
// a controller and to the devices below it.
#include "core/memo/DeviceSearchMemo.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "schema/filters/FilterControllerStatus.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ConfigTest::Attributes;

TEST(SharedFilters, ControllerStatusHealthThenLock)
{
    struct Case {
        const char* name;
        Attributes controller;
        std::string reason;
    };
    const std::string locked = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED";
    const std::string notOk = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK";
    const std::vector<Case> cases = {
        {"healthy and unlocked", {}, ""},
        {"locked", {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}}, locked},
        {"lock value false", {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"}},
         ""},
        {"lock value longer", {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE_"}},
         ""},
        {"not OK and locked",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}},
         notOk},
    };
    // With a search memo open the devices below one controller share its
    // answer: the same answers, and a change of the controller seen.
    for (const bool shared : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shared ? ", memo open" : ""));
            std::optional<Core::DeviceSearchMemo> memo;
            if (shared)
                memo.emplace();
            ConfigTest::ControllerRig rig;
            rig.says(c.controller);
            const auto drive = rig.drive(2);
            const auto array = rig.array(0, PhysicalDriveMap(16));
            const auto logical = rig.logicalDrive(array, 0, {});
            // Every device below the controller answers as the controller does.
            for (const SchemaTest::DevicePtr& device : {SchemaTest::DevicePtr(rig.controller->getDevicePtr()),
                                                        drive->getDevicePtr(), array->getDevicePtr(),
                                                        logical->getDevicePtr()}) {
                const Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
                EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
                if (c.reason.empty())
                    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
                else
                    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
            }
            rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
            EXPECT_EQ(notOk, ConfigTest::reasonOf(FilterControllerStatus().applyImpl(logical->getDevicePtr())))
                << "the controller's status went";
        }
    // No controller above: refused like a controller that is not OK.
    EXPECT_EQ(notOk, ConfigTest::reasonOf(FilterControllerStatus().applyImpl(SchemaTest::newRoot())));
}

TEST(SharedFilters, ConfiguredController)
{
    struct Case {
        const char* name;
        Attributes controller;
        const char* driveStatus;
        bool available;
    };
    const std::vector<Case> cases = {
        {"no logical-drive count", {}, "ATTR_VALUE_STATUS_OK", false},
        {"a count of 0", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}, "ATTR_VALUE_STATUS_OK", false},
        {"a count that is not a number", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "three"}}, "ATTR_VALUE_STATUS_OK", false},
        {"logical drives but every drive failed", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "3"}}, "ATTR_VALUE_STATUS_FAILED",
         false},
        {"a logical drive and a working drive", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}}, "ATTR_VALUE_STATUS_OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        rig.says(c.controller);
        rig.drive(1, {{"ATTR_NAME_STATUS", c.driveStatus}});
        const auto array = rig.array(0, PhysicalDriveMap(16));
        for (const SchemaTest::DevicePtr& device :
             {SchemaTest::DevicePtr(rig.controller->getDevicePtr()), array->getDevicePtr()}) {
            const Core::FilterReturn result = FilterConfiguredController().applyImpl(device);
            if (c.available) {
                EXPECT_TRUE(result.isAvailable());
                EXPECT_TRUE(result.beginAttribute() == result.endAttribute());
            } else {
                EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", ConfigTest::reasonOf(result));
                EXPECT_EQ("There are no logical drives on this controller",
                          result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
            }
        }
    }
}

} // namespace
