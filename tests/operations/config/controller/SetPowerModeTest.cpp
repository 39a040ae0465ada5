// Setting a controller's power mode: the mode number each text sends (the
// performant mode as 4, an unknown text as low automated), the missing
// argument, a refused command, the filter (asked again before sending) and
// the capability.
#include "operations/config/controller/WriteSetPowerMode.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t PowerMode = 0xEE;
constexpr const char* Low = "ATTR_VALUE_POWER_MODE_LOW";
constexpr const char* LowAutomated = "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED";
constexpr const char* Performant = "ATTR_VALUE_POWER_MODE_PERFORMANT";

// A controller that reports power modes, as the filter asks.
struct PowerModeRig : ConfigTest::ControllerRig {
    PowerModeRig() { says({{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"}}); }
};

// Performed as a framework client does, through the controller.
Core::OperationReturn setMode(ConfigTest::ControllerRig& rig, const ConfigTest::Attributes& arguments)
{
    return ConfigTest::performOn<Operations::WriteSetPowerMode>(*rig.controller, arguments);
}

TEST(SetPowerMode, SendsTheModeNumberInOneFourByteWrite)
{
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {Low, {1, 0, 0, 0}},
        {LowAutomated, {2, 0, 0, 0}},
        {Performant, {4, 0, 0, 0}},
        {"ATTR_VALUE_POWER_MODE_PERFORMANT ", {2, 0, 0, 0}},
        {"", {2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PowerModeRig rig;
        const Core::OperationReturn result = setMode(rig, {{"ATTR_NAME_POWER_MODE", c.text}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        ASSERT_EQ(1u, rig.bmic->requests().size());
        const Sim::BmicController::Request request = rig.bmic->requests().front();
        EXPECT_EQ(PowerMode, request.opcode);
        EXPECT_EQ(Sim::BmicController::Direction::Out, request.direction);
        EXPECT_EQ(0u, request.parameter);
        EXPECT_EQ(0u, request.driveIndex);
        EXPECT_EQ(c.bytes, request.dataOut);
    }
}

TEST(SetPowerMode, AMissingArgumentSendsNothingAndARefusalIsTheResult)
{
    PowerModeRig rig;
    Core::OperationReturn result = setMode(rig, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_POWER_MODE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(rig.bmic->requests().empty());

    rig.bmic->injectFaultFor(PowerMode, Sim::checkCondition(5, 0x24, 0));
    result = setMode(rig, {{"ATTR_NAME_POWER_MODE", Low}});
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
}

TEST(SetPowerMode, AControllerWithoutPowerModesIsSentNothing)
{
    for (const char* supported : {"ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE", ""}) {
        SCOPED_TRACE(supported);
        ConfigTest::ControllerRig rig;
        if (*supported)
            rig.says({{"ATTR_NAME_POWER_MODE_SUPPORTED", supported}});
        const Core::OperationReturn result = setMode(rig, {{"ATTR_NAME_POWER_MODE", Performant}});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_POWER_MODE_NOT_SUPPORTED",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(SetPowerMode, IsOfferedWhereTheControllerReportsPowerModes)
{
    const struct {
        const char* supported; // nullptr: absent
        bool available;
    } cases[] = {
        {"ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE", true},
        {"ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supported ? c.supported : "absent");
        ConfigTest::ControllerRig rig;
        if (c.supported)
            rig.says({{"ATTR_NAME_POWER_MODE_SUPPORTED", c.supported}});
        const Core::FilterReturn result =
            Operations::WriteSetPowerMode().pFilterImpl()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.available, static_cast<bool>(result));
        if (c.available)
            continue;
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_POWER_MODE_NOT_SUPPORTED", ConfigTest::reasonOf(result));
        EXPECT_EQ("The controller reports it does not support setting the power mode - "
                  "(pIDControllerBuffer->pbFeaturesSupported[10] & (BIT0 | BIT1 | BIT2))",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    }
}

TEST(SetPowerMode, CapabilityOffersTheSupportedModesWithTheOperationalOneCurrent)
{
    const struct {
        ConfigTest::Attributes attributes;
        std::vector<std::string> lines;
    } cases[] = {
        {{{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE"}},
         {}},
        {{{"ATTR_NAME_POWER_MODE_OPERATIONAL", Performant},
          {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE"}},
         {"ATTR_NAME_POWER_MODE: ATTR_VALUE_POWER_MODE_PERFORMANT(c)"}},
        {{{"ATTR_NAME_POWER_MODE_OPERATIONAL", LowAutomated},
          {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE"}},
         {"ATTR_NAME_POWER_MODE: ATTR_VALUE_POWER_MODE_LOW ATTR_VALUE_POWER_MODE_LOW_AUTOMATED(d)(c) "
          "ATTR_VALUE_POWER_MODE_PERFORMANT"}},
        {{{"ATTR_NAME_POWER_MODE_OPERATIONAL", Low},
          {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_FALSE"}},
         {"ATTR_NAME_POWER_MODE:"}},
    };
    for (const auto& c : cases) {
        ConfigTest::ControllerRig rig;
        rig.says(c.attributes);
        EXPECT_EQ(c.lines, ConfigTest::capabilityLines(
                               *Operations::WriteSetPowerMode().getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
