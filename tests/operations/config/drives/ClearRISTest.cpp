// Clearing the reserved information sectors of drives masked from the host
// bus adapter: the requests on the simulated controller and the filter's
// reasons for controllers and drives.
#include "operations/config/drives/WriteClearRIS.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;

const Attributes Masked = {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"}};
const Attributes NotMasked = {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE"}};
const Attributes Supported = {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED",
                               "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"}};

// The request that clears drive `number`'s sectors.
std::vector<uint8_t> clearRequestFor(uint16_t number)
{
    std::vector<uint8_t> payload(512, 0);
    payload[0] = 2;
    payload[4] = static_cast<uint8_t>(number);
    payload[5] = static_cast<uint8_t>(number >> 8);
    return payload;
}

TEST(ClearRIS, OneRequestForTheOnlyMaskedDriveOfFive)
{
    ConfigTest::ControllerRig rig;
    for (unsigned short number : {1, 2, 300, 4, 5})
        rig.drive(number, number == 300 ? Masked : NotMasked);
    const Core::OperationReturn result = Operations::WriteClearRIS().visit(*rig.controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const auto requests = rig.sent(0x6E);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(clearRequestFor(300), requests[0].dataOut);
    EXPECT_EQ(Sim::BmicController::Direction::Out, requests[0].direction);
}

TEST(ClearRIS, AFailedFirstRequestEndsTheRun)
{
    ConfigTest::ControllerRig rig;
    rig.drive(1, Masked);
    rig.drive(2, Masked);
    rig.bmic->injectFaultFor(0x6E, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = Operations::WriteClearRIS().visit(*rig.controller);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    ASSERT_EQ(1u, rig.sent(0x6E).size());
    EXPECT_EQ(clearRequestFor(1), rig.sent(0x6E)[0].dataOut);
}

TEST(ClearRIS, TheDriveFormSendsForItsDriveWhateverItsState)
{
    ConfigTest::ControllerRig rig;
    const auto drive = rig.drive(7, NotMasked);
    EXPECT_TRUE(static_cast<bool>(Operations::WriteClearRIS().visit(*drive)));
    ASSERT_EQ(1u, rig.sent(0x6E).size());
    EXPECT_EQ(clearRequestFor(7), rig.sent(0x6E)[0].dataOut);
}

TEST(ClearRIS, FilterReasonsFirstFailingTestFirst)
{
    struct Case {
        const char* name;
        Attributes controller;
        Attributes drive; // of the one drive below the controller
        bool onDrive;
        std::string reason;
        std::string comment;
    };
    const std::string noRisDrive =
        "The physical drive does not have a RIS masked from the HBA - pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ";
    const std::string noRisController = "The array does not have any physical drives with RIS masked from the HBA - "
                                        "pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ";
    const std::string unsupported = "The controller reports it does not support clearing RIS - "
                                    "pIDControllerBuffer->dwExtraControllerFlags & BIT3)";
    const std::vector<Case> cases = {
        {"controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, Masked, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"drive below a controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, Masked, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"unsupported controller", {}, Masked, false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", unsupported},
        {"drive of an unsupported controller", {}, NotMasked, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
         unsupported},
        {"controller without a masked drive", Supported, NotMasked, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS", noRisController},
        {"drive without sectors", Supported, NotMasked, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS",
         noRisDrive},
        {"drive without the attribute", Supported, {}, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS",
         noRisDrive},
        {"controller with a masked drive", Supported, Masked, false, "", ""},
        {"masked drive", Supported, Masked, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        rig.says(c.controller);
        const auto drive = rig.drive(3, c.drive);
        const Core::FilterReturn result = Operations::WriteClearRIS().pFilter()->applyImpl(
            c.onDrive ? drive->getDevicePtr() : rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(c.reason == "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED" ? "Upgrade the controller or its FW" : "",
                  result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
}

} // namespace
