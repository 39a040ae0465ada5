// Clearing a controller's configuration, or the one the controller keeps
// on a drive: the requests on the simulated controller, a refused request,
// and the filter's reasons for controllers and drives.
#include "operations/config/controller/WriteClearControllerConfigBMIC.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t ClearConfig = 0x6E;
const Attributes Supported = {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED",
                               "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"}};
const std::string Unsupported = "The controller reports it does not support clearing the config - "
                                "pIDControllerBuffer->dwExtraControllerFlags & BIT3)";

TEST(ClearControllerConfigBMIC, TheControllerAndADriveAreClearedWithTheirActions)
{
    ConfigTest::ControllerRig rig;
    rig.says(Supported);
    const auto drive = rig.drive(5);
    Operations::WriteClearControllerConfigBMIC operation;

    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", operation.visit(*drive).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", operation.visit(*rig.controller).getValueFor("ATTR_NAME_STATUS"));

    const auto requests = rig.sent(ClearConfig);
    ASSERT_EQ(2u, requests.size());
    std::vector<uint8_t> driveRequest(512, 0);
    driveRequest[0] = 0x02;
    driveRequest[4] = 0x05;
    std::vector<uint8_t> controllerRequest(512, 0);
    controllerRequest[0] = 0x01;
    EXPECT_EQ(driveRequest, requests[0].dataOut);
    EXPECT_EQ(controllerRequest, requests[1].dataOut);
    for (const auto& request : requests) {
        EXPECT_EQ(Sim::BmicController::Direction::Out, request.direction);
        EXPECT_EQ(0u, request.parameter);
        EXPECT_EQ(0u, request.driveIndex);
    }
    EXPECT_TRUE(ConfigTest::capabilityLines(*operation.getCapabilityPtr(rig.controller->getDevicePtr())).empty());
}

TEST(ClearControllerConfigBMIC, ARefusedRequestIsTheResult)
{
    ConfigTest::ControllerRig rig;
    rig.says(Supported);
    rig.bmic->injectFaultFor(ClearConfig, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = Operations::WriteClearControllerConfigBMIC().visit(*rig.controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
}

TEST(ClearControllerConfigBMIC, FilterJudgesTheControllerOfADrive)
{
    struct Case {
        const char* name;
        Attributes controller;
        Attributes drive;
        bool onDrive;
        std::string reason;
        std::string comment;
    };
    const std::vector<Case> cases = {
        {"controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, {}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"drive of a controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, Supported, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"unsupported controller", {}, {}, false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", Unsupported},
        {"controller saying false",
         {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_FALSE"}}, {},
         false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", Unsupported},
        // The drive's own attributes are not consulted.
        {"drive of an unsupported controller", {}, Supported, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
         Unsupported},
        {"supported controller", Supported, {}, false, "", ""},
        {"drive of a supported controller", Supported, {}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        rig.says(c.controller);
        const auto drive = rig.drive(3, c.drive);
        const Core::FilterReturn result = Operations::WriteClearControllerConfigBMIC().pFilterImpl()->applyImpl(
            c.onDrive ? drive->getDevicePtr() : rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(c.reason == "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED" ? "Upgrade the controller or its FW" : "",
                  result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
}

// Performed where it is not offered: refused with the filter's answer,
// nothing sent.
TEST(ClearControllerConfigBMIC, NothingIsSentWhereTheFilterRefuses)
{
    ConfigTest::ControllerRig rig;
    const auto drive = rig.drive(5, Supported);
    for (const Core::OperationReturn& result :
         {ConfigTest::performOn<Operations::WriteClearControllerConfigBMIC>(*drive),
          ConfigTest::performOn<Operations::WriteClearControllerConfigBMIC>(*rig.controller)}) {
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
    EXPECT_TRUE(rig.bmic->requests().empty());
}

} // namespace
