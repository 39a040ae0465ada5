#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

constexpr uint32_t HbaSupported = 1u << 25; // dwYetMoreControllerFlags
constexpr uint32_t Ostquin = 1u << 5;       // dwExtraControllerFlags
constexpr uint32_t Mixed = 1u << 12;

struct ModeCase {
    const char* name;
    bool filled;          // the firmware fills the extra flags and the mode byte
    uint32_t hba, extra;  // support flags
    uint8_t currentMode, powerUpNvram;
    int nvram;            // bNVRAMFlags of the parameters; -1 refuses the sense
    Expected expected;
    bool senseSent;
};

void runModeCase(const ModeCase& c)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    profile.replies.erase(0x64);
    if (c.nvram >= 0)
        profile.replies[0x64].set(123, 1, static_cast<uint8_t>(c.nvram));
    profile.install(*tree.rig.controller);
    IdentifyBlock identify;
    if (c.filled)
        identify.filledTo(512);
    identify.field("dwYetMoreControllerFlags", identify.bytesValue("dwYetMoreControllerFlags") | c.hba)
        .field("dwExtraControllerFlags", c.extra)
        .field("bCurrentControllerMode", c.currentMode)
        .field("bPowerUpNVRAMFlags", c.powerUpNvram);
    ReadArrayControllerInfo read;
    read.publishControllerAndHBAModeInfo(
        *tree.controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    expectAttributes(*tree.controller, c.expected, c.name);
    EXPECT_EQ(c.senseSent ? std::vector<std::string>{"64"} : std::vector<std::string>{}, tree.commands()) << c.name;
}

const Expected NoPending = {{"ATTR_NAME_HBA_MODE_CHANGED", ""},
                            {"ATTR_NAME_HBA_MODE_ENABLED", ""},
                            {"ATTR_NAME_HBA_MIXED_MODE_ENABLED", ""},
                            {"ATTR_NAME_PENDING_CONTROLLER_MODE", ""}};

Expected with(Expected base, const Expected& more)
{
    for (const auto& entry : more)
        base[entry.first] = entry.second;
    return base;
}

TEST(ControllerAndHBAMode, SupportCurrentModeAndNextPowerUp)
{
    const ModeCase cases[] = {
        {"nothing supported, nothing valid", false, 0, Ostquin | Mixed, 1, 0, 0x08,
         with(NoPending, {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_FALSE"},
                          {"ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_FALSE"},
                          {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE"},
                          {"ATTR_NAME_CONTROLLER_MODE", ""}}),
         false},
        {"RAID mode, nothing supported", true, 0, 0, 0, 0, 0x08,
         with(NoPending, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"}}), false},
        {"mixed mode whatever the mode byte", true, 0, Mixed, 1, 0, 0x08,
         with(NoPending, {{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"},
                          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}),
         true},
        {"unrecognised mode ends the step", true, HbaSupported, Ostquin, 2, 0, 0x08,
         with(NoPending, {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
                          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN"}}),
         false},
        {"HBA only: either NVRAM bit is HBA mode", true, HbaSupported, 0, 1, 0x04, 0x04,
         {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
          {"ATTR_NAME_HBA_MODE_CHANGED", "ATTR_VALUE_HBA_MODE_CHANGED_FALSE"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_HBA_MIXED_MODE_ENABLED", ""},
          {"ATTR_NAME_PENDING_CONTROLLER_MODE", ""}},
         true},
        {"HBA only, no NVRAM bit", true, HbaSupported, 0, 0, 0, 0x00,
         {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}}, true},
        {"Ostquin, both bits", true, 0, Ostquin, 0, 0x0C, 0x0C,
         {{"ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_HBA_MODE_CHANGED", "ATTR_VALUE_HBA_MODE_CHANGED_FALSE"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_HBA_MIXED_MODE_ENABLED", "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN"}},
         true},
        {"Ostquin, back to RAID at the next power-up", true, 0, Ostquin, 1, 0x08, 0x00,
         {{"ATTR_NAME_HBA_MODE_CHANGED", "ATTR_VALUE_HBA_MODE_CHANGED_TRUE"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"},
          {"ATTR_NAME_HBA_MIXED_MODE_ENABLED", "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_FALSE"},
          {"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_BRISNEL"}},
         true},
        {"Ostquin, HBA at the next power-up", true, 0, Ostquin, 0, 0x00, 0x08,
         {{"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}}, true},
        {"a change outside the mode bits", true, HbaSupported, 0, 0, 0x01, 0x00,
         {{"ATTR_NAME_HBA_MODE_CHANGED", "ATTR_VALUE_HBA_MODE_CHANGED_TRUE"},
          {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
         true},
        {"a refused sense publishes nothing further", true, HbaSupported, Ostquin, 0, 0, -1,
         with(NoPending, {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"}}), true},
    };
    for (const ModeCase& c : cases)
        runModeCase(c);
}

} // namespace

namespace {

// The whole read on a controller of `profile`.
struct ReadRun {
    explicit ReadRun(const ControllerProfile& profile) : tree(sim.kernel())
    {
        profile.install(*tree.rig.controller);
    }
    Core::OperationReturn run(std::function<void(Sim::BmicController&)> before = {})
    {
        if (before)
            before(*tree.rig.controller);
        return ReadArrayControllerInfo().visit(*tree.controller);
    }
    Sim::Environment sim;
    ControllerTree tree;
};

TEST(ControllerAndHBAMode, FailedModeSenseLeavesTheReadSuccessful)
{
    ControllerProfile profile;
    profile.identify.field("dwYetMoreControllerFlags",
                           profile.identify.bytesValue("dwYetMoreControllerFlags") | HbaSupported);
    ReadRun read(profile);
    Sim::BmicController::Fault refused;
    refused.scsiStatus = 2;
    refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
    // Only the first parameters sense, the mode step's own, is refused.
    const Core::OperationReturn result =
        read.run([&](Sim::BmicController& c) { c.injectFaultFor(0x64, refused, 1); });
    EXPECT_TRUE(static_cast<bool>(result));
    EXPECT_EQ((std::vector<std::string>{"11", "64", "66", "C1", "64", "70", "72"}), read.tree.commands());
    expectAttributes(*read.tree.controller,
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"},
                      {"ATTR_NAME_HBA_MODE_CHANGED", ""},
                      {"ATTR_NAME_HBA_MODE_ENABLED", ""}},
                     "refused mode sense");
}

TEST(ControllerAndHBAMode, UnknownModeStopsTheReadButPowerModesArePublished)
{
    ControllerProfile profile;
    profile.identify.field("bCurrentControllerMode", 2).feature(10, 0x05);
    profile.replies[0xEE].set(0, 4, 2).set(4, 4, 4);
    profile.replies[0xED].set(0, 4, 9000);
    ReadRun read(profile);
    read.run();
    EXPECT_EQ((std::vector<std::string>{"11", "ED", "EE"}), read.tree.commands());
    expectAttributes(*read.tree.controller,
                     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN"},
                      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE"},
                      {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
                      {"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_PERFORMANT"},
                      {"ATTR_NAME_POWER_CONSUMPTION", "9000"}},
                     "unknown mode");
}

} // namespace
