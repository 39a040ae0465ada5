#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "tests/operations/info/logical/LogicalDriveRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadLogicalDriveInfo;

namespace {

constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> configReply(const Block& block)
{
    return Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>(block.bytes.data(), block.bytes.size());
}

// The SSD-caching fields of a configuration.
ConfigBlock cachingConfig(uint8_t bits, uint16_t other = 9, uint32_t fixedLength = 280)
{
    ConfigBlock config;
    config.set(264, 4, fixedLength).set(268, 1, bits).set(271, 2, other).set(273, 1, 3).set(274, 1, 3);
    config.set(275, 4, 64);
    return config;
}

TEST(LogicalDriveCaching, RolesStateAndStatistics)
{
    struct Case {
        const char* name;
        uint8_t bits;
        uint8_t state; // 0: the statistics sense is refused
        Expected expected;
        std::vector<std::string> settingsSent; // C1 parameters of the settings sense
    };
    const Case cases[] = {
        {"a cache logical drive", 0x01, 0x01,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
          {"ATTR_NAME_CACHE_LUN", "2"},
          {"ATTR_NAME_PRIMARY_LUN", "9"},
          {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"},
          {"ATTR_NAME_DIRTY_CACHE_LINES", "100"},
          {"ATTR_NAME_STARTING_DIRTY_CACHE_LINES", "400"},
          {"ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", "0.750000"},
          {"ATTR_NAME_CACHE_ALGORITHM", "ATTR_VALUE_CACHE_ALGORITHM_REGIONAL"},
          {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
          {"ATTR_NAME_CACHE_WRITE_POLICY_STATUS", "ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED"},
          {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH"},
          {"ATTR_NAME_CACHE_LINE_SIZE", "64"},
          {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED"}},
         {"2"}},
        {"both bits: the cache role, settings of the partner", 0x03, 0x0C,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
          {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_UNKNOWN"}},
         {"9"}},
        {"a primary logical drive", 0x02, 0x20,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
          {"ATTR_NAME_PRIMARY_LUN", "2"},
          {"ATTR_NAME_CACHE_LUN", "9"},
          {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_FLUSHING"},
          {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE"}},
         {"9"}},
        {"a destroyed cache", 0x01, 0x10,
         {{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_DESTROYED"},
          {"ATTR_NAME_DIRTY_CACHE_LINES", "100"},
          {"ATTR_NAME_CACHING_ASSOCIATION", Absent},
          {"ATTR_NAME_CACHE_LUN", Absent},
          {"ATTR_NAME_CACHE_WRITE_POLICY", Absent},
          {"ATTR_NAME_CACHE_LINE_SIZE", Absent}},
         {}},
        {"other bits only", 0x04, 0x01,
         {{"ATTR_NAME_CACHING_ASSOCIATION", Absent}, {"ATTR_NAME_DIRTY_CACHE_LINES", Absent},
          {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"}},
         {}},
        {"no caching", 0x00, 0x01, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"}}, {}},
        {"refused statistics", 0x01, 0,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
          {"ATTR_NAME_LU_CACHE_STATE", Absent},
          {"ATTR_NAME_DIRTY_CACHE_LINES", Absent}},
         {"2"}},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig;
        rig.controllerSays("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 2);
        Sim::BmicController& controller = *rig.tree.rig.controller;
        Block disabled(512);
        disabled.set(0, 4, 1u << 2);
        controller.setBlock(0xC1, 0, 0, disabled.bytes);
        if (c.state != 0) {
            Block stats(512);
            stats.set(3, 1, c.state).set(4, 4, 100).set(108, 4, 400);
            controller.setBlock(0xC1, (1u << 16) | 2, 1, stats.bytes);
        }
        Block settings(512);
        settings.set(13, 1, 2).set(14, 1, 4);
        controller.setBlock(0xC1, 2, 1, settings.bytes);
        controller.setBlock(0xC1, 9, 1, settings.bytes);
        ReadLogicalDriveInfo::publishAcceleratorInfo(*drive, configReply(cachingConfig(c.bits)));
        expectDrive(*drive, c.expected, c.name);
        std::vector<std::string> settingsSent;
        for (const auto& request : controller.requests())
            if (request.opcode == 0xC1 && (request.parameter >> 16) == 0 && request.driveIndex == 1)
                settingsSent.push_back(std::to_string(request.parameter & 0xFFFF));
        EXPECT_EQ(c.settingsSent, settingsSent) << c.name;
    }
}

TEST(LogicalDriveCaching, WithoutControllerSupport)
{
    struct Case {
        const char* name;
        uint8_t bits;
        uint32_t fixedLength;
        Expected expected;
    } const cases[] = {
        {"fields absent", 0x01, 268, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"}}},
        {"a cache role", 0x01, 269,
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
          {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
          {"ATTR_NAME_CACHE_ALGORITHM", Absent},
          {"ATTR_NAME_CACHE_LINE_SIZE", Absent},
          {"ATTR_NAME_LU_CACHE_STATE", Absent}}},
        {"other bits only", 0x04, 300, {{"ATTR_NAME_CACHING_ASSOCIATION", Absent}}},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig;
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 2);
        ReadLogicalDriveInfo::publishAcceleratorInfo(*drive, configReply(cachingConfig(c.bits, 9, c.fixedLength)));
        expectDrive(*drive, c.expected, c.name);
        // No SSD-cache sense is sent without support.
        for (const auto& request : rig.tree.rig.controller->requests())
            EXPECT_EQ(0u, request.parameter) << c.name;
    }
}

TEST(LogicalDriveCaching, ArrayAcceleratorAndTheOneInEffect)
{
    struct Case {
        const char* name;
        unsigned short units;
        unsigned short number;
        Block status;
        uint8_t moreUnitFlags;
        const char* accelerator;
        const char* inEffect;
    };
    Block disabledForTwo(512);
    disabledForTwo.set(0, 4, 1u << 2);
    Block allDisabled(512);
    allDisabled.set(8, 1, 1);
    Block extended(512);
    extended.set(9, 2, 100).set(100 + 5, 1, 0x01); // logical drive 40 disabled
    const Case cases[] = {
        {"enabled, bypass bit too", 32, 3, disabledForTwo, 0x08, "ENABLED", "CONTROLLER_CACHE"},
        {"disabled for the drive", 32, 2, disabledForTwo, 0x08, "DISABLED", "IO_BYPASS"},
        {"disabled for all", 32, 3, allDisabled, 0, "DISABLED", "ALL_DISABLED"},
        {"extended map, disabled", 64, 40, extended, 0, "DISABLED", "ALL_DISABLED"},
        {"extended map, enabled", 64, 41, extended, 0, "ENABLED", "CONTROLLER_CACHE"},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig(c.units);
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), c.number);
        rig.tree.rig.controller->setBlock(0xC1, 0, 0, c.status.bytes);
        ConfigBlock config;
        config.set(26, 1, c.moreUnitFlags);
        ReadLogicalDriveInfo::publishAcceleratorInfo(*drive, configReply(config));
        expectDrive(*drive,
                    {{"ATTR_NAME_ARRAY_ACCELERATOR", std::string("ATTR_VALUE_ARRAY_ACCELERATOR_") + c.accelerator},
                     {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", std::string("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_") + c.inEffect}},
                    c.name);
    }
}

TEST(LogicalDriveGeneral, ConfigurationAttributes)
{
    LogicalDriveRig rig;
    auto drive = rig.logicalDrive(rig.array(0, {0, 1, 2, 3, 4, 5})->getDevicePtr(), 1);
    ConfigBlock config;
    config.raid(3, 7, 2).extent(4096, 100, 6).set(0, 4, 1234).set(58, 4, 0).set(29, 1, 2).set(50, 2, 128);
    config.set(73, 1, 0x03).set(131, 1, 1).set(71, 1, 2).set(72, 1, 0x40).set(57, 1, 1).set(26, 1, 1);
    config.set(89, 4, (2012u << 20) | (3u << 16) | (7u << 11) | (9u << 6) | 5u);
    Block identify(512);
    identify.text(30, "AB");
    identify.set(33, 1, 'C');
    rig.identify(1, identify);
    rig.page83(1, {0x60, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    drive->Receive(Core::Attribute("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "stale"));
    ReadLogicalDriveInfo::publishGeneralInfo(*drive, configReply(config));
    expectDrive(*drive,
                {{"ATTR_NAME_SIGNATURE", "1234"},
                 {"ATTR_NAME_SIGNATURE_OTHER", "0"},
                 {"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
                 {"ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_TRUE"},
                 {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_50"},
                 {"ATTR_NAME_PARITY_GROUP_COUNT", "2"},
                 {"ATTR_NAME_STRIPE_SIZE", "128"},
                 {"ATTR_NAME_DATA_OFFSET", "4096"},
                 {"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "2"},
                 {"ATTR_NAME_PARITY_SHIFT", "ATTR_VALUE_PARITY_SHIFT_NEVER"},
                 {"ATTR_NAME_PARITY_DISTRIBUTION", "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC"},
                 {"ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_DISABLED"},
                 {"ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"},
                 {"ATTR_NAME_LOGICAL_DRIVE_NAME", "AB C"},
                 // The identify gave no identifier: the volume's page 83h does.
                 {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600102030405060708090A0B0C0D0E0F"},
                 {"ATTR_NAME_BACKUP_TIMESTAMP", "2012-03-07 09:05"},
                 {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}},
                "RAID 50");
}

TEST(LogicalDriveGeneral, LabelsParityAndWarning)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> label; // placed at the start of the 64 bytes
        uint8_t fill;               // the rest of the label
        const char* expectedName;
    } const labels[] = {
        {"DATA and NULs", {'D', 'A', 'T', 'A'}, 0, "DATA"},
        {"an inner NUL", {'A', 'B', 0, 'C'}, 0, "AB C"},
        {"all NUL", {}, 0, Absent},
        {"blanks kept, unprintable trailing dropped", {' ', 'X', ' ', 0x01}, 0, " X "},
        {"no trailing NUL: unprintable bytes become blanks", {'X', 0x07}, 'Y', "X YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
    };
    for (const Case& c : labels) {
        LogicalDriveRig rig;
        auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 1);
        Block identify(512);
        for (std::size_t i = 0; i < 64; ++i)
            identify.set(30 + i, 1, i < c.label.size() ? c.label[i] : c.fill);
        rig.identify(1, identify);
        ReadLogicalDriveInfo::publishGeneralInfo(*drive, configReply(ConfigBlock().raid(2, 2, 1)));
        EXPECT_EQ(c.expectedName, valueOf(*drive, "ATTR_NAME_LOGICAL_DRIVE_NAME")) << c.name;
        // RAID 1: no parity layout; no backup time; no identifier anywhere.
        expectDrive(*drive,
                    {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"},
                     {"ATTR_NAME_PARITY_SHIFT", Absent},
                     {"ATTR_NAME_PARITY_GROUP_COUNT", Absent},
                     {"ATTR_NAME_BACKUP_TIMESTAMP", Absent},
                     {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", Absent}},
                    c.name);
    }

    LogicalDriveRig rig;
    auto array = rig.array(0, {0, 1});
    array->Receive(Core::Attribute("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"));
    rig.controllerSays("ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_VOLTRIM_MIXING_SUPPORTED_FALSE");
    auto drive = rig.logicalDrive(array->getDevicePtr(), 1);
    drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"));
    ReadLogicalDriveInfo::publishGeneralInfo(*drive, configReply(ConfigBlock().raid(6, 2, 2).set(72, 1, 1)));
    expectDrive(*drive,
                {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1ZDQ"},
                 {"ATTR_NAME_PARITY_SHIFT", "ATTR_VALUE_PARITY_SHIFT_UNKNOWN"},
                 {"ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_WARNING", "ATTR_VALUE_ENCRYPTION_VOLTRIM_MIXING_WARNING_TRUE"}},
                "warning");
}

TEST(LogicalDriveType, CacheFirstThenTheSplitMirrorRules)
{
    constexpr const char* T = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_";
    struct Peer {
        bool present;
        bool hidden;
        bool stamped;
        const char* status;
        // The peer's signatures answer the drive's: a peer whose do not is
        // no split-mirror sibling.
        bool matches = true;
    };
    struct Case {
        const char* name;
        uint8_t property;
        Peer peer;
        std::string type;
    } const cases[] = {
        {"cache, even with the backup bit", 0x06, {true, true, true, "ATTR_VALUE_STATUS_OK"}, "CACHE"},
        {"a backup without a peer", 0x02, {false, false, false, ""}, "SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
        {"a backup of a plain peer", 0x02, {true, false, false, "ATTR_VALUE_STATUS_OK"}, "SPLIT_MIRROR_SET_BACKUP"},
        {"a backup of a hidden peer", 0x02, {true, true, false, "ATTR_VALUE_STATUS_OK"}, "SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
        {"a backup of a stamped peer", 0x02, {true, false, true, "ATTR_VALUE_STATUS_OK"}, "SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
        {"a backup of a failed peer", 0x02, {true, false, false, "ATTR_VALUE_STATUS_FAILED"}, "SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
        {"a primary with a hidden stamped backup", 0x00, {true, true, true, "ATTR_VALUE_STATUS_OK"}, "SPLIT_MIRROR_SET_PRIMARY"},
        {"a primary candidate with a visible peer", 0x00, {true, false, true, "ATTR_VALUE_STATUS_OK"}, "DATA"},
        {"a hidden stamped peer that is no sibling", 0x00, {true, true, true, "ATTR_VALUE_STATUS_OK", false}, "DATA"},
        {"a backup of a plain peer that is no sibling", 0x02, {true, false, false, "ATTR_VALUE_STATUS_OK", false},
         "SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
        {"a plain drive", 0x00, {false, false, false, ""}, "DATA"},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig;
        auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 1);
        const Expected layout = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                                 {"ATTR_NAME_STRIPE_SIZE", "128"},    {"ATTR_NAME_DATA_OFFSET", "0"},
                                 {"ATTR_NAME_SECTORS", "32"},
                                 {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}};
        for (const auto& a : layout)
            drive->Receive(Core::Attribute(a.first, a.second));
        drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", "100"));
        drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE_OTHER", "200"));
        if (c.peer.present) {
            auto peer = rig.logicalDrive(rig.array(2, {2, 3})->getDevicePtr(), 2);
            for (const auto& a : layout)
                peer->Receive(Core::Attribute(a.first, a.second));
            peer->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", c.peer.matches ? "200" : "300"));
            peer->Receive(Core::Attribute("ATTR_NAME_SIGNATURE_OTHER", "100"));
            peer->Receive(Core::Attribute("ATTR_NAME_STATUS", c.peer.status));
            peer->Receive(Core::Attribute("ATTR_NAME_IS_VOLUME_HIDDEN", c.peer.hidden ? "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"
                                                                                       : "ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE"));
            if (c.peer.stamped)
                peer->Receive(Core::Attribute("ATTR_NAME_BACKUP_TIMESTAMP", "2020-01-01 00:00"));
        }
        ConfigBlock config;
        config.set(87, 1, c.property);
        rig.tree.rig.controller->setBlock(0x50, 0, 1, config.bytes);
        drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_TYPE", "stale"));
        ReadLogicalDriveInfo::publishLogicalDriveType(*drive);
        EXPECT_EQ(T + c.type, valueOf(*drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE")) << c.name;
    }
}

} // namespace
