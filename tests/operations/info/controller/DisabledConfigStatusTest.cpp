/*
 * Feeds hand-made identify blocks straight to the step that publishes the disabled-configuration
 * status, without a simulated controller behind it. Three flag fields compete for one status
 * attribute, so the table mostly sets several bits at once and names the one that must win. Two
 * further bits raise separate warnings and leave the status alone. The last test covers the
 * warning that outlives the run that raised it.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

struct DisabledCase {
    uint8_t swapped, moreSwapped;
    uint16_t yetMoreSwapped;
    const char* status; // after ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_
    // Raised by bits 0x0200 and 0x0400 of yetMoreSwapped, in that order.
    bool unsupportedSas, raid5WithoutCache;
};

TEST(DisabledConfigStatus, PrecedenceAndWarnings)
{
    // Read downwards, most rows add a bit that beats the earlier ones. In the first byte 0x20
    // beats 0x40, which beats 0x80, which beats 0x04, so 0xE4 gives MAX_VOLUMES_REACHED. In the
    // word the lower bit wins: 0x007C holds 0x40, 0x20, 0x10, 0x08 and 0x04, and 0x04 decides for
    // EXPANDER_FOUND_ON_ZMR.
    const DisabledCase cases[] = {
        {0x00, 0x00, 0x0000, "OK", false, false},
        {0x04, 0x00, 0x0000, "HAS_UNSUPPORTED_CONFIG", false, false},
        {0xE4, 0x00, 0x0000, "MAX_VOLUMES_REACHED", false, false},
        {0xC0, 0x00, 0x0000, "MAX_PDRIVES_REACHED", false, false},
        {0x84, 0x00, 0x0000, "NOT_BACKWARDS_COMPATIBLE", false, false},
        {0x00, 0x08, 0x0000, "HAS_UNSUPPORTED_PARITY_RAID", false, false},
        {0x20, 0x10, 0x0000, "HAS_UNSUPPORTED_PARITY_RAID", false, false},
        {0x00, 0x48, 0x0000, "REDUNDANT_PATHS_NOT_SUPPORTED", false, false},
        {0x20, 0x00, 0x0040, "BAD_DRIVE_INDEX_ON_ZMR", false, false},
        {0x00, 0x40, 0x0060, "HAS_UNSUPPORTED_ZMR_RAID", false, false},
        {0x00, 0x00, 0x0030, "BAD_VOLUME_POS_ON_ZMR", false, false},
        {0x00, 0x00, 0x0078, "HAS_EXCEEDED_ZMR_MAX_VOLUMES", false, false},
        {0x00, 0x00, 0x007C, "EXPANDER_FOUND_ON_ZMR", false, false},
        {0x00, 0x00, 0x0600, "OK", true, true},
        {0x04, 0x00, 0x0200, "HAS_UNSUPPORTED_CONFIG", true, false},
    };
    for (const DisabledCase& c : cases) {
        // A fresh controller for each row is required: the 0x0600 row sets the RAID 5 warning,
        // which a later run does not clear, and the row after it expects none.
        auto controller = SchemaTest::controller("1");
        IdentifyBlock identify;
        identify.field("bSwappedCableFlags", c.swapped)
            .field("bMoreSwappedCableFlags", c.moreSwapped)
            .field("wYetMoreSwappedCableFlags", c.yetMoreSwapped);
        ReadArrayControllerInfo().publishDisabledConfigInfo(
            *controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
        // The flags are promoted to int and print in decimal, so the 0xE4 row is reported as
        // 228/0/0.
        const std::string what = std::to_string(c.swapped) + "/" + std::to_string(c.moreSwapped) + "/" +
                                 std::to_string(c.yetMoreSwapped);
        expectAttributes(*controller,
                         {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
                           std::string("ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_") + c.status},
                          {"ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES",
                           c.unsupportedSas ? "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_TRUE"
                                            : "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_FALSE"},
                          {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE",
                           c.raid5WithoutCache ? "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE" : ""}},
                         what);
    }
}

// The SAS warning is written as TRUE or FALSE on each run, but the RAID 5 one is only ever set. A
// TRUE already on the controller must therefore survive a block in which this test raises no flag.
TEST(DisabledConfigStatus, RaidFiveWarningIsNeverCleared)
{
    auto controller = SchemaTest::controller("1");
    controller->Receive(
        Core::Attribute("ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"));
    IdentifyBlock identify;
    ReadArrayControllerInfo().publishDisabledConfigInfo(
        *controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE",
              controller->getValueFor("ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE"));
}

} // namespace
