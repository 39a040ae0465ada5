#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

struct PowerCase {
    const char* name;
    uint8_t modes;                         // identify feature byte 10
    std::vector<uint8_t> board, powerMode; // empty: the read is refused
    Expected expected;
    std::vector<std::string> commands;
};

Block powerMode(uint32_t operational, uint32_t configured, uint32_t warnings)
{
    Block block(12);
    block.set(0, 4, operational).set(4, 4, configured).set(8, 4, warnings);
    return block;
}

std::vector<uint8_t> boardPower(uint32_t milliwatts) { return Block(4).set(0, 4, milliwatts).bytes; }

void runPowerCase(const PowerCase& c)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    profile.replies.erase(0xED);
    profile.replies.erase(0xEE);
    profile.install(*tree.rig.controller);
    if (!c.board.empty())
        tree.rig.controller->setBlock(0xED, c.board);
    if (!c.powerMode.empty())
        tree.rig.controller->setBlock(0xEE, c.powerMode);
    // Left from an earlier run: every attribute of the step is cleared first.
    tree.controller->Receive(Core::Attribute("ATTR_NAME_POWER_CONSUMPTION", "7"));
    tree.controller->Receive(Core::Attribute("ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_LOW"));
    IdentifyBlock identify;
    identify.feature(10, c.modes);
    ReadArrayControllerInfo read;
    read.publishPowerMode(*tree.controller,
                          ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    expectAttributes(*tree.controller, c.expected, c.name);
    EXPECT_EQ(c.commands, tree.commands()) << c.name;
    // The board's power is a number, not a text.
    if (tree.controller->hasAttribute("ATTR_NAME_POWER_CONSUMPTION")) {
        EXPECT_TRUE(tree.controller->getPublicValueFor("ATTR_NAME_POWER_CONSUMPTION").holds<unsigned int>()) << c.name;
    }
}

TEST(PowerMode, SupportBoardPowerModesAndWarnings)
{
    const std::vector<uint8_t> none;
    const PowerCase cases[] = {
        {"no power modes", 0x00, boardPower(5), powerMode(4, 4, 0).bytes,
         {{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE"},
          {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", ""},
          {"ATTR_NAME_POWER_CONSUMPTION", ""},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", ""},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", ""}},
         {}},
        {"a higher bit only", 0x08, boardPower(5), powerMode(4, 4, 0).bytes,
         {{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE"}}, {}},
        {"low automated only, no board reading", 0x04, boardPower(0xFFFFFFFF), powerMode(3, 4, 0x0E).bytes,
         {{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_FALSE"},
          {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_FALSE"},
          {"ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_CONSUMPTION", "0"},
          {"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_PERFORMANT"},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", ""},
          {"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}},
         {"ED", "EE"}},
        {"reboot for power savings wins", 0x07, boardPower(0xFFFFFFFE), powerMode(1, 2, 0x31).bytes,
         {{"ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_LOW_SUPPORTED", "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_CONSUMPTION", "4294967294"},
          {"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_LOW"},
          {"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_FALSE"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS"}},
         {"ED", "EE"}},
        {"reboot for performance", 0x01, boardPower(12), powerMode(0, 5, 0x21).bytes,
         {{"ATTR_NAME_POWER_MODE_CONFIGURED", ""},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_INVALID"},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"}},
         {"ED", "EE"}},
        {"reboot without a reason", 0x01, boardPower(12), powerMode(4, 4, 0x01).bytes,
         {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON"}},
         {"ED", "EE"}},
        {"reasons without a reboot", 0x01, boardPower(12), powerMode(4, 4, 0x30).bytes,
         {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}},
         {"ED", "EE"}},
        {"board power refused, mode still read", 0x01, none, powerMode(4, 4, 0).bytes,
         {{"ATTR_NAME_POWER_CONSUMPTION", ""},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_PERFORMANT"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_FALSE"}},
         {"ED", "EE"}},
        {"power mode refused", 0x01, boardPower(12), none,
         {{"ATTR_NAME_POWER_CONSUMPTION", "12"},
          {"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_POWER_MODE_OPERATIONAL", ""},
          {"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", ""},
          {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", ""}},
         {"ED", "EE"}},
    };
    for (const PowerCase& c : cases)
        runPowerCase(c);
}

TEST(PowerMode, PowerModeIsReadWithParameterOne)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    ControllerProfile().install(*tree.rig.controller);
    IdentifyBlock identify;
    identify.feature(10, 0x01);
    ReadArrayControllerInfo().publishPowerMode(
        *tree.controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    const auto requests = tree.rig.controller->requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0u, requests[0].parameter);
    EXPECT_EQ(4u, requests[0].length);
    EXPECT_EQ(1u, requests[1].parameter);
    EXPECT_EQ(12u, requests[1].length);
}

} // namespace
