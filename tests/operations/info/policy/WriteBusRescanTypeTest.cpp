/*
 * Drives the bus rescan operation and compares three views of the same state: its own static
 * queries, the BusRescanSwitches behind them, and the marks of its capability. Three values map
 * onto two switches, one for rescans in general and one for those of discovery. The switches last
 * as long as the process, so the fixture's destructor turns both on again, which is the state the
 * first test expects to find.
 */
#include "operations/info/policy/WriteBusRescanType.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "tests/operations/info/PolicyTestSupport.h"

#include <gtest/gtest.h>

using Operations::WriteBusRescanType;
using PolicyTest::Marks;

namespace {

const char* const Enabled = "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED";
const char* const Disabled = "ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED";
const char* const DiscoveryDisabled = "ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED";

class BusRescan : public ::testing::Test {
protected:
    // Sets the switches directly and not through the operation, so the clean-up works even when
    // the operation under test fails. Both on is the state that all enabled gives.
    ~BusRescan() override { Operations::BusRescanSwitches::set(true, true); }
    static Core::OperationReturn perform(const std::vector<PolicyTest::Arg>& arguments)
    {
        return PolicyTest::perform<WriteBusRescanType>(arguments);
    }
    // Builds the capability anew on each call, so the marks show the switches as they are at that
    // moment. A result kept from before a performance would be out of date.
    static std::map<std::string, Marks> marks()
    {
        return PolicyTest::capabilityOf<WriteBusRescanType>("ATTR_NAME_BUS_RESCAN_TYPE").marks;
    }
};

TEST_F(BusRescan, AFreshProcessAllowsBothRescansAndMarksAllEnabled)
{
    WriteBusRescanType operation;
    EXPECT_EQ("OPERATION_WRITE_BUS_RESCAN_TYPE", operation.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eType());
    EXPECT_TRUE(WriteBusRescanType::isBusScanAllowed());
    EXPECT_TRUE(WriteBusRescanType::isDiscoveryBusScanAllowed());
    const auto capability = PolicyTest::capabilityOf<WriteBusRescanType>("ATTR_NAME_BUS_RESCAN_TYPE");
    // The order is part of what is checked: disabled comes first although enabled is the default.
    EXPECT_EQ((std::vector<std::string>{Disabled, Enabled, DiscoveryDisabled}), capability.order);
    EXPECT_EQ((Marks{true, true}), capability.marks.at(Enabled));
}

TEST_F(BusRescan, EachValueSetsBothSwitchesAndTheCurrentMark)
{
    // The two flags are the expected switches. Disabled clears both, discovery disabled clears the
    // second alone, and no value gives a cleared first switch with a set second one.
    struct Case {
        const char* value;
        bool all;
        bool discovery;
    } const cases[] = {
        {Disabled, false, false},
        {DiscoveryDisabled, true, false},
        {Enabled, true, true},
        {DiscoveryDisabled, true, false}, // the last performance holds
    };
    for (const Case& c : cases) {
        const Core::OperationReturn result = perform({{8, "ATTR_NAME_BUS_RESCAN_TYPE", c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS")) << c.value;
        EXPECT_EQ(c.all, WriteBusRescanType::isBusScanAllowed()) << c.value;
        EXPECT_EQ(c.discovery, WriteBusRescanType::isDiscoveryBusScanAllowed()) << c.value;
        // The switches the device classes read are the same ones.
        EXPECT_EQ(c.all, Operations::BusRescanSwitches::isBusScanAllowed()) << c.value;
        const auto m = marks();
        // The comparisons are between pointers, which works because the table and this list use
        // the same three constants. With Disabled performed, Enabled gets {true, false}, Disabled
        // {false, true} and DiscoveryDisabled {false, false}.
        for (const char* value : {Enabled, Disabled, DiscoveryDisabled})
            EXPECT_EQ((Marks{value == Enabled, value == c.value}), m.at(value)) << c.value << " / " << value;
    }
}

TEST_F(BusRescan, AMissingOrUnknownValueIsRefusedAndTheSwitchesKept)
{
    // This start value leaves one switch on and one off, so a refused argument that still enabled
    // or disabled everything would be caught by one of the two checks below.
    perform({{8, "ATTR_NAME_BUS_RESCAN_TYPE", DiscoveryDisabled}});
    struct Case {
        const char* name;
        std::vector<PolicyTest::Arg> arguments;
        const char* status;
    } const cases[] = {
        {"no argument", {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"another argument only", {{8, "ATTR_NAME_MASK_TYPE", Disabled}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"other letter case", {{8, "ATTR_NAME_BUS_RESCAN_TYPE", "attr_value_bus_rescan_type_all_disabled"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"empty value", {{8, "ATTR_NAME_BUS_RESCAN_TYPE", ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn result = perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
        // The argument's name is reported even when the caller never passed it, as in the first
        // two cases.
        EXPECT_EQ("ATTR_NAME_BUS_RESCAN_TYPE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        EXPECT_TRUE(WriteBusRescanType::isBusScanAllowed()) << c.name;
        EXPECT_FALSE(WriteBusRescanType::isDiscoveryBusScanAllowed()) << c.name;
    }
    // The action is not examined.
    EXPECT_TRUE(perform({{1, "ATTR_NAME_BUS_RESCAN_TYPE", Disabled}}) ? true : false);
    // The switch was still on after the refused cases, so finding it off shows that the value
    // passed with action 1 took effect.
    EXPECT_FALSE(WriteBusRescanType::isBusScanAllowed());
}

} // namespace
