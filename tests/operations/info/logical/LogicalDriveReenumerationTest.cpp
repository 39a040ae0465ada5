// A controller with RAID 0, 5 and 50 logical drives and a split-mirror pair
// re-enumerated through the real discoveries and the array and logical-
// drive reads: every logical drive gets its fixture table, the arrays their
// types, and the expand and rebuild read, performed by name on the drive
// being rebuilt, returns its progress.
#include "operations/discovery/logical/DiscoverArray.h"
#include "operations/discovery/logical/DiscoverLogicalDrive.h"
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "operations/info/logical/ReadExpandRebuildInfo.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "tests/operations/info/ArrayRig.h"
#include "tests/operations/info/logical/LogicalDriveRig.h"
#include "tests/operations/info/ScopedOperations.h"
#include "simulator/bmic/BmicControllerProfile.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;

namespace {

// Matches the text valueOf gives for an attribute the device lacks, so a row can demand that
// something was not published.
constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

// The profile supplies the starting configuration and status bytes, and the two functions then
// overwrite single fields. The config function is called for every row and must be set; a null
// status function leaves the profile's status bytes as they are.
struct Fixture {
    Sim::BmicLogicalDriveProfile profile;
    std::function<void(Block&)> config;
    std::function<void(Block&)> status;
    Expected expected;
};

// Row order matters: row i is compared with the i-th array found, so a logical drive's number, its
// row and its array's position have to agree. Physical drives 0 to 12 each belong to one row,
// which gives every logical drive an array of its own.
std::vector<Fixture> fixtures()
{
    auto ld = [](uint16_t number, std::vector<uint16_t> data, uint8_t unitStatus = 0) {
        Sim::BmicLogicalDriveProfile p;
        p.number = number;
        p.dataDrives = std::move(data);
        p.unitStatus = unitStatus;
        return p;
    };
    // Gives every row 1000 blocks per drive (offset 78) and a stripe size of 128 (offset 50).
    // Total blocks count parity drives too: two RAID 0 drives make 2000, six RAID 50 drives make
    // 6000.
    const auto common = [](Block& c, uint32_t signature, uint32_t other) {
        c.set(0, 4, signature).set(58, 4, other).set(50, 2, 128).set(78, 4, 1000).set(74, 4, 2000);
        c.set(30, 2, 1023).set(32, 1, 255).set(44, 1, 32).set(264, 4, 268);
    };
    // The first three rows all reach a full stripe of 256: 2 x 128 for RAID 0, (3 - 1) x 128 for
    // RAID 5 and (6 / 2 - 1) x 128 for RAID 50. The RAID 5 row has 250 of 1000 blocks left, hence
    // 75 percent rebuilt.
    return {
        {ld(0, {0, 1}),
         [=](Block& c) { common(c, 10, 0); c.set(12, 2, 0).set(6, 1, 2); },
         nullptr,
         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_TOTAL_BLOCKS", "2000"},
          {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "256"},
          {"ATTR_NAME_LOGICAL_DRIVE_NAME", "LD0"},
          {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "60000000000000000000000000000000"},
          {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"},
          {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", Absent},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}}},
        {ld(1, {2, 3, 4}, 5),
         [=](Block& c) { common(c, 11, 0); c.set(12, 2, 3).set(6, 1, 2).set(14, 2, 1); },
         [](Block& s) { s.set(421, 4, 250).set(811, 1, 0x08).set(987, 1, 3).set(1002, 2, 0xFFFF); },
         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"},
          {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "250"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "75.000000"},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "75.000000"},
          {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "256"},
          {"ATTR_NAME_PARITY_DISTRIBUTION", "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC"},
          {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}}},
        {ld(2, {5, 6, 7, 8, 9, 10}),
         [=](Block& c) { common(c, 12, 0); c.set(12, 2, 3).set(6, 1, 7).set(14, 2, 2).set(29, 1, 2); },
         nullptr,
         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_50"},
          {"ATTR_NAME_PARITY_GROUP_COUNT", "2"},
          {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "256"},
          {"ATTR_NAME_TOTAL_BLOCKS", "6000"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}}},
        // The split mirror: the primary, and the hidden backup stamped with
        // the time it was split off.
        {ld(3, {11}),
         [=](Block& c) { common(c, 300, 400); c.set(12, 2, 0).set(6, 1, 2); },
         nullptr,
         {{"ATTR_NAME_SIGNATURE", "300"},
          {"ATTR_NAME_SIGNATURE_OTHER", "400"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY"}}},
        {ld(4, {12}),
         [=](Block& c) {
             // Swaps the two signatures of logical drive 3, so the pair name each other: 300 with
             // 400, and 400 with 300. The data rows leave the second signature 0.
             common(c, 400, 300);
             c.set(12, 2, 0).set(6, 1, 2).set(73, 1, 0x02).set(87, 1, 0x02);
             // The time is packed with the year from bit 20, the month from bit 16, the day from
             // bit 11, the hour from bit 6 and the minute in the low six bits.
             c.set(89, 4, (2024u << 20) | (6u << 16) | (1u << 11) | (12u << 6) | 30u);
         },
         nullptr,
         {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
          {"ATTR_NAME_BACKUP_TIMESTAMP", "2024-06-01 12:30"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}}},
    };
}

TEST(LogicalDriveReenumeration, EveryLogicalDriveGetsItsFixtureTable)
{
    // Declared before the tree, which is built on its kernel, so it is also destroyed after it.
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    Sim::BmicController& controller = *tree.rig.controller;
    const std::vector<Fixture> table = fixtures();
    Sim::BmicControllerProfile profile;
    // Thirteen drives, exactly those the rows use: 2 + 3 + 6 + 1 + 1.
    for (uint16_t n = 0; n <= 12; ++n)
        profile.drivesPresent.push_back(n);
    for (const Fixture& f : table)
        profile.logicalDrives.push_back(f.profile);
    // Applied before the loop below, so that the edited blocks are the last ones set for each
    // logical drive.
    profile.applyTo(controller);
    for (const Fixture& f : table) {
        Block config;
        // Starts from the profile's own bytes; fields a row does not touch keep the values that
        // describe its drives and status.
        config.bytes = profile.configuration(f.profile);
        f.config(config);
        controller.setBlock(0x50, 0, f.profile.number, config.bytes);
        Block status;
        status.bytes = profile.status(f.profile);
        // Calling an empty std::function throws, and most rows have no status edits.
        if (f.status)
            f.status(status);
        controller.setBlock(0x12, 0, f.profile.number, status.bytes);
        Block identify(512);
        // The 0x60 at offset 102 becomes the leading byte of the unique identifier expected for
        // logical drive 0.
        identify.text(30, "LD" + std::to_string(f.profile.number)).set(102, 1, 0x60);
        controller.setBlock(0x10, 0, f.profile.number, identify.bytes);
    }
    // Here the drive number travels in the top byte of the parameter, 12 as 0x0C000000, while the
    // drive index stays 0.
    for (uint16_t n = 0; n <= 12; ++n)
        controller.setBlock(0x15, uint32_t(n) << 24, 0, presentDrive(100000, 32).bytes);
    Block surface(8192);
    // Status byte of logical drive 1 in the table at 1230; 0x05 yields the COMPLETED parity
    // initialization its row expects.
    surface.set(1230 + 1, 1, 0x05);
    controller.setBlock(0x70, surface.bytes);
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));

    ScopedOperations operations;
    // Operations are registered per device type before the run. Logical drives are discovered from
    // the arrays, so they depend on the array discovery on the controller having made those
    // arrays.
    operations.add<Schema::ArrayController>(new Operations::DiscoverArray());
    operations.add<Schema::ArrayController>(new Operations::DiscoverPhysicalDrive());
    operations.add<Schema::Array>(new Operations::ReadArrayInfo());
    operations.add<Schema::Array>(new Operations::DiscoverLogicalDrive());
    operations.add<Schema::LogicalDrive>(new Operations::ReadLogicalDriveInfo());
    operations.add<Schema::LogicalDrive>(new Operations::ReadExpandRebuildInfo());
    tree.controller->Reenumerate(KeepControllers());

    // One run senses each logical drive's configuration and status once:
    // the reads of the run take what its discovery sensed.
    for (const Fixture& f : table) {
        std::size_t configurations = 0;
        std::size_t statuses = 0;
        for (const auto& request : controller.requests()) {
            // Drive index 0 is not proof of logical drive 0, since the physical-drive answers are
            // also keyed with index 0; the opcode tests below tell them apart.
            if (request.driveIndex != f.profile.number)
                continue;
            configurations += request.opcode == 0x50 ? 1 : 0;
            statuses += request.opcode == 0x12 ? 1 : 0;
        }
        EXPECT_EQ(1u, configurations) << "logical drive " << f.profile.number;
        EXPECT_EQ(1u, statuses) << "logical drive " << f.profile.number;
    }

    const auto arrays = childrenOfType(tree.controller->getDevicePtr(), "ATTR_VALUE_TYPE_ARRAY");
    // Stops the test on a wrong count, because the loop indexes arrayTypes and the table by array
    // position.
    ASSERT_EQ(5u, arrays.size());
    const char* arrayTypes[] = {"DATA", "DATA", "DATA", "SPLIT_MIRROR_SET_PRIMARY", "SPLIT_MIRROR_SET_BACKUP"};
    Common::shared_ptr<Core::Device> rebuilding;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        EXPECT_EQ(std::string("ATTR_VALUE_ARRAY_TYPE_") + arrayTypes[i], arrays[i]->getValueFor("ATTR_NAME_ARRAY_TYPE"))
            << "array " << i;
        const auto drives = childrenOfType(arrays[i], "ATTR_VALUE_TYPE_LOGICAL_DRIVE");
        // Also guards the drives[0] accesses that follow.
        ASSERT_EQ(1u, drives.size()) << "array " << i;
        const Fixture& f = table[i];
        for (const auto& attribute : f.expected)
            EXPECT_EQ(attribute.second, valueOf(*drives[0], attribute.first))
                << "logical drive " << f.profile.number << ": " << attribute.first;
        // Row 1 is the RAID 5 drive with unit status 5, the one expected to be recovering.
        if (i == 1)
            rebuilding = drives[0];
    }
    EXPECT_EQ("ATTR_VALUE_ARRAY_TYPE_DATA", arrays[1]->getValueFor("ATTR_NAME_ARRAY_TYPE"));

    // Offered on the drive being rebuilt, and run by name it reports its
    // progress in its return.
    ASSERT_TRUE(rebuilding);
    // Has to hold before the operation is fetched by name and performed.
    ASSERT_TRUE(rebuilding->hasOperation("OPERATION_READ_EXPAND_REBUILD_INFO"));
    const Core::OperationReturn result =
        rebuilding->perform(rebuilding->getOperation("OPERATION_READ_EXPAND_REBUILD_INFO"));
    EXPECT_TRUE(result);
    // The same figures as in the row's table, this time read from the operation's return and not
    // from the device.
    EXPECT_EQ("75.000000", result.getValueFor("ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    EXPECT_EQ("250", result.getValueFor("ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    EXPECT_EQ("75.000000", result.getValueFor("ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE"));
    // Logical drive 0 has status OK, so the operation must not be offered there.
    EXPECT_FALSE(childrenOfType(arrays[0], "ATTR_VALUE_TYPE_LOGICAL_DRIVE")[0]->hasOperation(
        "OPERATION_READ_EXPAND_REBUILD_INFO"));
}

} // namespace
