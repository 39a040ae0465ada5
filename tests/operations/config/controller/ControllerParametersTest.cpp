// The controller-parameter write on the simulated controller: which bytes
// of the parameter block each argument owns, the surface-delay block, the
// refusal of numbers that do not fit their field, failed commands, the
// filter, and the capability trees with the defaults a restoration sends.
#include "operations/config/controller/WriteManageControllerParameters.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ConfigTest::Attributes;

constexpr const char* Post = "ATTR_NAME_POST_PROMPT_TIMEOUT";
constexpr const char* Expand = "ATTR_NAME_EXPAND_PRIORITY";
constexpr const char* Rebuild = "ATTR_NAME_REBUILD_PRIORITY";
constexpr const char* WriteCache = "ATTR_NAME_DRIVE_WRITE_CACHE";
constexpr const char* RightPhys = "ATTR_NAME_RIGHT_PHYS_ENABLED";
constexpr const char* MissingSpares = "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT";
constexpr const char* Delay = "ATTR_NAME_SURFACE_ANALYSIS_DELAY";
constexpr const char* DelayEx = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
constexpr const char* Count = "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT";
constexpr const char* MaxCount = "ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT";

const Attributes Rapid = {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"}};
const Attributes RightPhysSupport = {
    {"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"}};
const Attributes SpareSwitch = {{"ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
                                 "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE"}};
const Attributes Parallel = {
    {"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE"},
    {MaxCount, "4"},
    {DelayEx, "70"},
    {Delay, "7"}};

Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The sensed block: every byte distinct enough to show what the set keeps.
uint8_t sensedByte(std::size_t i) { return static_cast<uint8_t>(i * 37 + 11); }
std::vector<uint8_t> sensedBlock()
{
    std::vector<uint8_t> block(512);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = sensedByte(i);
    return block;
}

Core::OperationReturn perform(ConfigTest::ControllerRig& rig, const Attributes& controller, const Attributes& arguments)
{
    rig.says(controller);
    rig.bmic->setBlock(0x64, sensedBlock());
    Operations::WriteManageControllerParameters write;
    ConfigTest::setArguments(write, arguments);
    return write.visit(*rig.controller);
}

struct Case {
    const char* name;
    Attributes controller;
    Attributes arguments;
    std::map<std::size_t, uint8_t> edits; // bytes of the set that differ from the sensed block; none: no set
    int delay;                            // the surface block's delay word, -1 when no surface block
    int count;
};

TEST(ControllerParameters, EachArgumentOwnsItsBytesAndTheSurfaceBlockFollowsItsRules)
{
    const uint8_t flags125 = sensedByte(125);
    const uint8_t nvram200 = sensedByte(200);
    const uint8_t nvram201 = sensedByte(201);
    const std::vector<Case> cases = {
        {"no argument", {}, {}, {}, -1, 0},
        {"post prompt", {}, {{Post, "44"}}, {{120, 44}}, -1, 0},
        {"post prompt 255", {}, {{Post, "255"}}, {{120, 255}}, -1, 0},
        {"expand high", {}, {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_HIGH"}}, {{15, 0x76}}, -1, 0},
        {"expand medium", {}, {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"}}, {{15, 0x40}}, -1, 0},
        {"expand low", {}, {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_LOW"}}, {{15, 0x00}}, -1, 0},
        {"expand other", {}, {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_SOMETIMES"}}, {{15, 0x00}}, -1, 0},
        {"rebuild rapid high, standard", {}, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"}}, {{14, 0x40}}, -1, 0},
        {"rebuild rapid high, rapid", Rapid, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"}}, {{14, 0x76}}, -1, 0},
        {"rebuild high, standard", {}, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}}, {{14, 0x76}}, -1, 0},
        {"rebuild medium high, rapid", Rapid, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"}},
         {{14, 0x4C}}, -1, 0},
        {"rebuild rapid medium, rapid", Rapid, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM"}}, {{14, 0x48}},
         -1, 0},
        {"rebuild medium, standard", {}, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"}}, {{14, 0x40}}, -1, 0},
        {"rebuild rapid low, standard", {}, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW"}}, {{14, 0x40}}, -1, 0},
        {"rebuild low, rapid", Rapid, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_LOW"}}, {{14, 0x00}}, -1, 0},
        {"rebuild low, standard", {}, {{Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_LOW"}}, {{14, 0x00}}, -1, 0},
        {"rebuild other, rapid", Rapid, {{Rebuild, "x"}}, {{14, 0x76}}, -1, 0},
        {"rebuild other, standard", {}, {{Rebuild, "x"}}, {{14, 0x40}}, -1, 0},
        {"write cache on", {}, {{WriteCache, "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}},
         {{125, static_cast<uint8_t>(flags125 | 0x01)}}, -1, 0},
        {"write cache off", {}, {{WriteCache, "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"}},
         {{125, static_cast<uint8_t>(flags125 & ~0x01)}}, -1, 0},
        {"right phys without the switch", {}, {{RightPhys, "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE"}}, {}, -1, 0},
        {"right phys off", RightPhysSupport, {{RightPhys, "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE"}},
         {{200, static_cast<uint8_t>(nvram200 & ~0x20)}}, -1, 0},
        {"right phys on", RightPhysSupport, {{RightPhys, "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE"}},
         {{200, static_cast<uint8_t>(nvram200 | 0x20)}}, -1, 0},
        {"missing spares without the switch", {}, {{MissingSpares, "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE"}},
         {}, -1, 0},
        {"do not look for missing spares", SpareSwitch,
         {{MissingSpares, "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE"}},
         {{201, static_cast<uint8_t>(nvram201 | 0x02)}}, -1, 0},
        {"look for missing spares", SpareSwitch, {{MissingSpares, "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE"}},
         {{201, static_cast<uint8_t>(nvram201 & ~0x02)}}, -1, 0},
        {"delay capped", {}, {{Delay, "45"}}, {}, 300, 0},
        {"delay times ten", {}, {{Delay, "4"}}, {}, 40, 0},
        {"extended delay capped", {}, {{DelayEx, "450"}}, {}, 300, 0},
        {"extended delay wins", {}, {{Delay, "5"}, {DelayEx, "20"}}, {}, 20, 0},
        {"a delay alone sends no count", Parallel, {{DelayEx, "12"}}, {}, 12, 0},
        {"count keeps the extended delay", Parallel, {{Count, "3"}}, {}, 70, 3},
        {"count keeps the plain delay", {Parallel[0], Parallel[1], Parallel[3]}, {{Count, "2"}}, {}, 70, 2},
        {"count without a delay attribute", {Parallel[0], Parallel[1]}, {{Count, "2"}}, {}, 30, 2},
        {"count zero sends one", Parallel, {{Count, "0"}}, {}, 70, 1},
        {"count above the maximum", Parallel, {{Count, "9"}}, {}, 70, 4},
        {"count without support", {Parallel[1], Parallel[2]}, {{Count, "2"}}, {}, 70, 0},
        {"count without a maximum", {Parallel[0], Parallel[2]}, {{Count, "2"}}, {}, 70, 0},
        {"both blocks", Rapid, {{Post, "15"}, {DelayEx, "30"}}, {{120, 15}}, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        const Core::OperationReturn result = perform(rig, c.controller, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        std::vector<uint8_t> expectedOpcodes = {0x64};
        if (!c.edits.empty())
            expectedOpcodes.push_back(0x63);
        if (c.delay >= 0)
            expectedOpcodes.push_back(0x60);
        EXPECT_EQ(expectedOpcodes, rig.opcodes());
        const auto sets = rig.sent(0x63);
        if (!sets.empty()) {
            std::vector<uint8_t> expected = sensedBlock();
            for (const auto& edit : c.edits)
                expected[edit.first] = edit.second;
            EXPECT_EQ(expected, sets[0].dataOut);
        }
        const auto surface = rig.sent(0x60);
        if (c.delay >= 0) {
            ASSERT_EQ(1u, surface.size());
            std::vector<uint8_t> expected(512, 0);
            expected[0] = static_cast<uint8_t>(c.delay);
            expected[1] = static_cast<uint8_t>(c.delay >> 8);
            expected[2] = static_cast<uint8_t>(c.count);
            EXPECT_EQ(expected, surface[0].dataOut);
        }
    }
}

// A number that does not fit its field would wrap ("300" writing 44 as the
// time-out): it is refused, naming the argument, before any command.
TEST(ControllerParameters, NumbersThatDoNotFitTheirFieldAreRefusedBeforeAnythingIsSent)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {Post, "300"}, {Post, "256"}, {Post, "-1"}, {Post, "abc"}, {Post, ""},
        {DelayEx, "65536"}, {Delay, "70000"}, {Delay, "3 minutes"}, {Count, "256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "=" + c.second);
        ConfigTest::ControllerRig rig;
        const Core::OperationReturn result =
            perform(rig, Parallel, {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_HIGH"}, {c.first, c.second}});
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.first, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(ControllerParameters, AFailedCommandEndsTheWriteWithItsStatus)
{
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> cases = {
        {0x64, {0x64}}, {0x63, {0x64, 0x63}}, {0x60, {0x64, 0x63, 0x60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.first));
        ConfigTest::ControllerRig rig;
        rig.bmic->injectFaultFor(c.first, Sim::checkCondition(5, 0x24, 0));
        const Core::OperationReturn result = perform(rig, {}, {{Post, "20"}, {Delay, "3"}});
        EXPECT_FALSE(result);
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.second, rig.opcodes());
    }
}

TEST(ControllerParameters, FilterRefusesAnUnconfiguredControllerUnlessItHasTheRightPhysSwitch)
{
    struct FilterCase {
        const char* name;
        Attributes controller;
        bool withDrives;
        std::string reason;
    };
    const std::vector<FilterCase> cases = {
        {"configured", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}}, true, ""},
        {"unconfigured", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {"unconfigured with the switch", with({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}, RightPhysSupport), false, ""},
        {"failed controller", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        if (c.withDrives)
            rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.says(c.controller);
        const auto filter = Operations::WriteManageControllerParameters().pFilter();
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(filter->applyImpl(rig.controller->getDevicePtr())));
    }
}

struct TreeCase {
    const char* name;
    bool configured;
    Attributes controller;
    std::vector<std::string> lines;
};

TEST(ControllerParametersCapability, TreesFollowTheControllersState)
{
    const Attributes standard = {{Expand, "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
                                 {Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
                                 {Post, "15"},
                                 {Delay, "3"},
                                 {DelayEx, "30"},
                                 {WriteCache, "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}};
    const std::vector<TreeCase> cases = {
        {"unconfigured, no switches", false, {}, {}},
        {"unconfigured with both switches", false,
         with(with(RightPhysSupport, SpareSwitch), {{RightPhys, "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE"}}),
         {"ATTR_NAME_RIGHT_PHYS_ENABLED: ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE(c) ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE(d)",
          "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT: ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE(d) "
          "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE(c)"}},
        {"configured, standard", true, standard,
         {"ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_HIGH(c) ATTR_VALUE_REBUILD_PRIORITY_MEDIUM(d) "
          "ATTR_VALUE_REBUILD_PRIORITY_LOW",
          // The framework keeps one instance of a value: the default
          // subscribed second replaces the current one of equal text.
          "ATTR_NAME_POST_PROMPT_TIMEOUT [0..255]: 15(d)",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY [0..30]: 3(d)(c)",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED [0..300]: 30(d)(c)",
          "ATTR_NAME_DRIVE_WRITE_CACHE: ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED(c) ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED(d)"}},
        {"configured, rapid, firmware update, parallel scans", true,
         {{"ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"},
          {Rebuild, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW"},
          {Post, "0"},
          {Delay, "5"},
          {"ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
          {"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE"},
          {Count, "2"},
          {MaxCount, "8"},
          {WriteCache, "unknown"}},
         {"ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH(d) "
          "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM "
          "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW(c)",
          "ATTR_NAME_POST_PROMPT_TIMEOUT [0..255]: 0(c) 15(d)",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY [0..30]: 5(c) 15(d)",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED [0..300]: (c) 150(d)",
          "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT [1..8]: 2(c) 1(d)",
          "ATTR_NAME_DRIVE_WRITE_CACHE: ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED(d)(c)"}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", c.configured ? "1" : "0"}});
        rig.says(c.controller);
        const auto root = Operations::WriteManageControllerParameters().getCapabilityPtr(rig.controller->getDevicePtr());
        EXPECT_EQ(c.lines, ConfigTest::capabilityLines(*root));
    }
}

// The defaults of the tree are what the restoration of a controller's
// defaults writes: medium priorities, a time-out of 15, the extended delay
// of 30, one parallel scan, the write cache off.
TEST(ControllerParametersCapability, DefaultArgumentsAreWhatTheWriteSends)
{
    ConfigTest::ControllerRig rig;
    rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    rig.says(with(Parallel, {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}, {Count, "3"}, {Post, "40"},
                             {WriteCache, "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}}));
    rig.bmic->setBlock(0x64, sensedBlock());
    Operations::WriteManageControllerParameters write;
    EXPECT_EQ(Core::DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, write.setDefaultArguments(rig.controller->getDevicePtr()));
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", write.visit(*rig.controller).getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ(1u, rig.sent(0x63).size());
    std::vector<uint8_t> expected = sensedBlock();
    expected[14] = 0x40;
    expected[120] = 15;
    expected[125] = static_cast<uint8_t>(sensedByte(125) & ~0x01);
    EXPECT_EQ(expected, rig.sent(0x63)[0].dataOut);
    ASSERT_EQ(1u, rig.sent(0x60).size());
    EXPECT_EQ(30, rig.sent(0x60)[0].dataOut[0]);
    EXPECT_EQ(1, rig.sent(0x60)[0].dataOut[2]);
}

} // namespace
