// A controller with three drives for the split-mirror tests: mirrored
// arrays, their logical drives, the configuration the controller senses for
// them and the mirror pair info it answers.
#pragma once

#include "core/capabilities/Capability.h"
#include "operations/config/arrays/mirrors/WriteCreateSplitMirrorBackup.h"
#include "operations/config/arrays/mirrors/WriteManageSplitMirrorBackup.h"
#include "operations/config/arrays/mirrors/WriteSplitArray.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/SpareMapBlock.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SplitTest {

using ConfigTest::Attributes;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

inline constexpr const char* Ok = "ATTR_VALUE_STATUS_OK";
inline constexpr const char* Action = "ATTR_NAME_SPLIT_MIRROR_ACTION";

inline const Attributes SplitMirrorController = {
    {"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"},
    {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE"},
    {"ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE"},
    {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}};

// The patterned block as a controller keeps it for 128 units (maps in
// place), with the stripe a valid layout needs.
inline std::vector<uint8_t> sensedBlock(uint8_t faultTolerance)
{
    std::vector<uint8_t> block = ConfigTest::patternedConfiguration(128);
    for (std::size_t i : {250, 251, 252, 253, 46, 47, 48, 49, 52, 53, 54, 55})
        block[i] = 0;
    block[12] = faultTolerance;
    block[13] = 0;
    block[6] = 0;  // distribution mode
    block[29] = 0; // parity groups
    // Data drives 0 and 1, a RAID 1 of two drives.
    for (std::size_t i = 98; i < 130; ++i)
        block[i] = 0;
    block[98] = 0x03;
    block[10] = 2;
    block[11] = 0;
    block[14] = faultTolerance == 2 ? 1 : 0;
    block[15] = 0;
    return block;
}

struct SplitRig : ConfigTest::ControllerRig {
    explicit SplitRig(unsigned short units = 128) : ControllerRig(units)
    {
        says(SplitMirrorController);
        for (unsigned short n : {0, 1, 2})
            drive(n, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                      {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                      {"ATTR_NAME_STATUS", Ok}});
    }
    // Array `number` over `data` with logical drives `logical`.
    Common::shared_ptr<Schema::Array> mirrored(unsigned short number, std::initializer_list<unsigned> data,
                                               std::initializer_list<unsigned> logical, const char* type)
    {
        const PhysicalDriveMap none(16);
        auto made = SchemaTest::attach(
            controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(number, SchemaTest::mapOf<LogicalDriveMap>(4, logical),
                                            SchemaTest::mapOf(16, data), none, none, none, none,
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
        set(*made, {{"ATTR_NAME_STATUS", Ok},
                    {"ATTR_NAME_ARRAY_NUMBER", std::to_string(number)},
                    {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                    {"ATTR_NAME_ARRAY_TYPE", type}});
        return made;
    }
    Common::shared_ptr<Schema::LogicalDrive> ld(const Common::shared_ptr<Schema::Array>& array, unsigned short number,
                                                const char* raid, const Attributes& more = {})
    {
        auto made = logicalDrive(array, number,
                                 {{"ATTR_NAME_STATUS", Ok},
                                  {"ATTR_NAME_RAID", raid},
                                  {"ATTR_NAME_DRIVE_NUMBER", std::to_string(number)},
                                  {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                                  {"ATTR_NAME_STRIPE_SIZE", "256"},
                                  {"ATTR_NAME_SECTORS", "32"},
                                  {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                  {"ATTR_NAME_DATA_OFFSET", "0"}});
        set(*made, more);
        return made;
    }
    // The pair info of logical drive `number`: entry k for drive k.
    void pairs(unsigned short number, std::initializer_list<uint16_t> entries)
    {
        std::vector<uint8_t> block(1024, 0);
        std::size_t k = 0;
        for (uint16_t entry : entries)
            Sim::putLe16(block.data(), 2 * k++, entry);
        bmic->setBlock(0x5D, 0, number, block);
    }
    // The mixed-machine shape: array 0 a RAID 1 over drives 0 and 1.
    Common::shared_ptr<Schema::Array> raid1()
    {
        auto made = mirrored(0, {0, 1}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
        ld(made, 0, "ATTR_VALUE_RAID_1");
        bmic->setBlock(0x50, 0, 0, sensedBlock(2));
        pairs(0, {1, 0});
        return made;
    }
    // A split set: primary array 0 (logical drive 0, drive 0) and its
    // backup, array 1 (logical drive 1, drive 1), both RAID 0.
    void splitSet(const char* backupType = "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP")
    {
        primary = mirrored(0, {0}, {0}, "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY");
        ld(primary, 0, "ATTR_VALUE_RAID_0", {{"ATTR_NAME_SIGNATURE", "11"}, {"ATTR_NAME_SIGNATURE_OTHER", "22"}});
        backup = mirrored(1, {1}, {1}, backupType);
        ld(backup, 1, "ATTR_VALUE_RAID_0",
           {{"ATTR_NAME_SIGNATURE", "22"},
            {"ATTR_NAME_SIGNATURE_OTHER", "11"},
            {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
        for (unsigned short n : {0, 1}) {
            std::vector<uint8_t> block = sensedBlock(0);
            block[98] = static_cast<uint8_t>(1u << n);
            block[10] = 1;
            bmic->setBlock(0x50, 0, n, block);
            // As discovery reads them, so that the controller knows both.
            SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(n);
            EXPECT_TRUE(sense(*primary));
        }
        bmic->clearRequests();
    }
    Core::OperationReturn split(const Common::shared_ptr<Schema::Array>& array, const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteCreateSplitMirrorBackup>(*array, arguments);
    }
    Core::OperationReturn splitArray(const Common::shared_ptr<Schema::Array>& array, const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteSplitArray>(*array, arguments);
    }
    Core::OperationReturn manage(const Common::shared_ptr<Schema::Array>& array, const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteManageSplitMirrorBackup>(*array, arguments);
    }
    // `block` as the stamp leaves it for this controller.
    std::vector<uint8_t> stamped(const Common::shared_ptr<Schema::Array>& array, std::vector<uint8_t> block)
    {
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(block.data(), block.size());
        EXPECT_TRUE(Schema::LogicalDrive::Stamp(controller->getDevicePtr(), *array, record));
        return std::vector<uint8_t>(record.bytes(), record.bytes() + record.size());
    }
    Common::shared_ptr<Schema::Array> primary;
    Common::shared_ptr<Schema::Array> backup;
};

inline uint32_t le32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

inline std::vector<std::string> instancesOf(const Common::shared_ptr<Core::Capability>& node, bool defaults)
{
    std::vector<std::string> found;
    const std::string name = node->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        if (!defaults || (*it)->hasAttributeAndIs("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"))
            found.push_back((*it)->getValueFor(name));
    return found;
}

} // namespace SplitTest
