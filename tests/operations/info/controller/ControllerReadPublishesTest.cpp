// A normal run of the controller information read on the simulated
// controller: every publishing step leaves the attributes its replies call
// for.
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

TEST(ControllerReadPublishes, ModesEncryptionPowerParametersSurfaceAndMNP)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    ControllerProfile profile;
    // Bit 25 is ORed into the value the profile already holds, so the other flags of that word
    // stay as they were. The 0x0010 in the swapped-cable word is what makes the
    // disabled-configuration status BAD_VOLUME_POS_ON_ZMR.
    profile.identify.field("bConfiguredLogicalDrives", 1)
        .field("dwYetMoreControllerFlags", profile.identify.bytesValue("dwYetMoreControllerFlags") | (1u << 25))
        .field("wYetMoreSwappedCableFlags", 0x0010)
        .field("dwEncryptionStatus", 0x1) // enabled, remote key management
        .feature(0, 0x04)                 // VOD
        .feature(8, 0x01)                 // encryption
        .feature(10, 0x01);               // performant power mode
    profile.logicalDrive(0);
    // Each set takes an offset, a width in bytes and a value. The two-byte 45 at offset 4 of reply
    // 0x72 comes back as the MNP delay, and the 7000 in reply 0xED as the power consumption.
    profile.replies[0x64].set(120, 1, 30).set(123, 1, 0x08);
    profile.replies[0x70].set(100, 2, 300);
    profile.replies[0x72].set(4, 2, 45);
    profile.replies[0xEE].set(0, 4, 4).set(4, 4, 4);
    profile.replies[0xED].set(0, 4, 7000);
    profile.install(*tree.rig.controller);
    // Each encryption sub-command needs an answer, because the first one that fails stops those
    // after it. Zeros are enough: byte 0 of sub-command 7, for instance, then gives NOT_APPLICABLE
    // as the IKEK status.
    for (uint32_t subCommand : {1u, 3u, 6u, 7u, 8u, 9u, 10u})
        tree.rig.controller->setBlock(0x1E, subCommand, 0, std::vector<uint8_t>(512, 0));

    const Core::OperationReturn result = ReadArrayControllerInfo().visit(*tree.controller);
    EXPECT_TRUE(static_cast<bool>(result));
    expectAttributes(*tree.controller,
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"},
                      {"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
                      {"ATTR_NAME_HBA_MODE_CHANGED", "ATTR_VALUE_HBA_MODE_CHANGED_TRUE"},
                      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
                      {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
                       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR"},
                      {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                      {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                      {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE"},
                      {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_FALSE"},
                      {"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_PERFORMANT"},
                      {"ATTR_NAME_POWER_CONSUMPTION", "7000"},
                      {"ATTR_NAME_POST_PROMPT_TIMEOUT", "30"},
                      {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
                      {"ATTR_NAME_QUEUE_DEPTH", ""},
                      {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "30"},
                      {"ATTR_NAME_MNP_DELAY", "45"}},
                     "normal run");
    // Requests of the other steps are mixed into this record, so it is filtered by opcode before
    // the order is compared.
    const auto requests = tree.rig.controller->requests();
    std::vector<uint32_t> subCommands;
    for (const auto& request : requests)
        if (request.opcode == 0x1E)
            subCommands.push_back(request.parameter);
    // The sequence follows the publishing steps, not the numbers. Sub-command 7 is sent because
    // the standalone bit (0x4) is clear in the status 0x1, and the question, sub-command 3, comes
    // last because the recovery parameters bit (0x10000) is clear too.
    EXPECT_EQ((std::vector<uint32_t>{1, 6, 9, 10, 8, 7, 3}), subCommands);
}

} // namespace
